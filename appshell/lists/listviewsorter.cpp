/*
 * Supplies the class definition for sorters, whose data and constructors are inline in the header.
 */
#include "appshell/lists/listviewsorter.h"

DEFINE_CLASS(ListViewSorter, Object, "ListViewSorter");
