/*
 * Defines the class information used for registration, giving TestPoint3 a persistent name unlike
 * its class name.
 */
#include "tests/persistence/testobjects.h"

DEFINE_CLASS(TestPoint, Object, "TestPoint");
DEFINE_CLASS(TestPoint3, TestPoint, "TestPoint3", .persistentName = "Test.Point3");
DEFINE_CLASS(TestSecret, Object, "TestSecret");
DEFINE_CLASS(TestBrokenPoint, TestPoint, "TestBrokenPoint");
