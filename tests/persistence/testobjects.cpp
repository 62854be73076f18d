#include "tests/persistence/testobjects.h"

DEFINE_CLASS(TestPoint, Object, "TestPoint", nullptr);
DEFINE_CLASS(TestPoint3, TestPoint, "TestPoint3", "Test.Point3");
DEFINE_CLASS(TestSecret, Object, "TestSecret", nullptr);
DEFINE_CLASS(TestBrokenPoint, TestPoint, "TestBrokenPoint", nullptr);
