/* A library for the other processor type; what it holds does not matter. */
int OtherType(void) { return 0; }
