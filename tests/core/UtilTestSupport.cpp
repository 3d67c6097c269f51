// The meta-object code of the helpers' QObject classes, compiled once for
// every test program with widgets rather than once in each of them.
#include "UtilTestSupport.h"

#include "moc_UtilTestSupport.cpp"
