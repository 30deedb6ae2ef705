/* The lower of the two probe libraries: it calls up into the higher one,
   which the layering check must report. */
int probe_high_value(void);

int probe_low_value(void) { return probe_high_value() + 1; }
