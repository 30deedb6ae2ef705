/* The higher of the two probe libraries; it links the lower one. */
int probe_low_value(void);

int probe_high_value(void) { return 2; }
int probe_high_twice(void) { return 2 * probe_low_value(); }
