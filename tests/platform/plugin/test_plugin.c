/* A library with one entry point, loaded by the loader tests. */
int VorplexTestAnswer(int x) { return x * 2 + 1; }
