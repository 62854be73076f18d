// Interop of the simulator's codecs with standard JSON and UBJSON as the
// application writes and reads them (nlohmann-json stands in for it here).

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "codechelpers.h"
#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributequeue.h"
#include "simulator/core/attributes/pooledattributes.h"

using namespace Core::Portable;
using namespace CodecTest;
using nlohmann::json;

namespace {

json toJson(const AttributeValue& value);

json toJson(const Attributes& list) {
  json object = json::object();
  for (int i = 0; i < list.count(); ++i) object[list.at(i)->getName()] = toJson(*list.at(i));
  return object;
}

json toJson(const AttributeValue& value) {
  switch (value.getKind()) {
    case AttributeValue::kInt:
      return value.getInt64();
    case AttributeValue::kDouble:
      return value.getDouble();
    case AttributeValue::kString:
      return value.getString() ? value.getString() : "";
    case AttributeValue::kArray: {
      json array = json::array();
      for (int i = 0; i < value.getQueue()->count(); ++i) array.push_back(toJson(*value.getQueue()->at(i)));
      return array;
    }
    case AttributeValue::kObject:
      return toJson(*value.getAttributes());
    default:
      return nullptr;
  }
}

// The application's kind of document: nested objects and arrays, UTF-8
// text, numbers in every form. No null members and no booleans, since this
// model keeps neither as such (checked separately).
json sampleDocument() {
  return json::parse(R"({
        "name": "Dovrin \u00e9\u00e8 \u65e5\u672c \ud83d\udd0a",
        "quote": "say \"hi\"\\ \t tab\nline / slash",
        "empty": "",
        "ints": [0, 1, -1, 127, -128, 255, 256, 32767, -32768, 65536, 2147483647, -2147483648,
                 9223372036854775807, -9223372036854775808],
        "doubles": [0.5, -0.25, 3.141592653589793, 1e-7, 1.5e300, -2.5e-300, 123456789.125, 2.0, -0.0, 5e-324],
        "nested": {"a": {"b": {"c": [[], {}, [1, [2, [3]]]]}}, "list": [{"x": 1}, {"x": 2.5}, "s"]},
        "": {"empty name": 1}
    })");
}

}  // namespace

TEST(SimJsonInterop, ReadsStandardJson) {
  const json doc = sampleDocument();
  for (int indent : {-1, 0, 4}) {
    const std::string text = doc.dump(indent);
    Attributes tree;
    ASSERT_TRUE(readJson(text, tree)) << text;
    EXPECT_EQ(toJson(tree), doc) << text;
  }
  // Booleans arrive as integers, null members are dropped.
  Attributes tree;
  ASSERT_TRUE(readJson(json::parse(R"({"t": true, "f": false, "n": null, "a": [null]})").dump(), tree));
  EXPECT_EQ(toJson(tree), json::parse(R"({"t": 1, "f": 0, "a": []})"));
}

TEST(SimJsonInterop, WritesStandardJson) {
  Attributes tree;
  ASSERT_TRUE(readJson(sampleDocument().dump(), tree));
  // What only this writer produces: escaped names, an empty name, doubles
  // whose "%.1f" or "%.50g" text is long, non-finite numbers.
  EXPECT_TRUE(tree.getOrAdd("na\"me\\")->setString("\b\f\r"));
  tree.getOrAdd("big")->setDouble(9.99e59);
  tree.getOrAdd("bigger")->setDouble(-1e60);
  tree.getOrAdd("tiny")->setDouble(1e-5);
  tree.getOrAdd("nan")->setDouble(std::nan(""));
  for (bool compact : {true, false}) {
    const std::string text = writeJson(tree, compact);
    json parsed = json::parse(text, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << text;
    json expected = toJson(tree);
    expected["nan"] = 0.0;
    EXPECT_EQ(parsed, expected);
  }
}

TEST(SimBinaryInterop, ReadsStandardUbjson) {
  const json doc = sampleDocument();
  const std::vector<uint8_t> bytes = json::to_ubjson(doc);
  Attributes tree;
  ASSERT_TRUE(readBinary(std::string(bytes.begin(), bytes.end()), tree));
  EXPECT_EQ(toJson(tree), doc);

  const std::vector<uint8_t> flags = json::to_ubjson(json::parse(R"({"t": true, "f": false, "n": null})"));
  Attributes flagTree;
  ASSERT_TRUE(readBinary(std::string(flags.begin(), flags.end()), flagTree));
  EXPECT_EQ(toJson(flagTree), json::parse(R"({"t": 1, "f": 0})"));

  // Optimised containers are not part of this dialect: refused cleanly.
  const std::vector<uint8_t> optimised = json::to_ubjson(json::parse("[1, 2, 3]"), true, true);
  Attributes refused;
  EXPECT_FALSE(readBinary(std::string(optimised.begin(), optimised.end()), refused));
}

TEST(SimBinaryInterop, WritesStandardUbjson) {
  Attributes tree;
  ASSERT_TRUE(readJson(sampleDocument().dump(), tree));
  const std::string bytes = writeBinary(tree);
  json parsed = json::from_ubjson(std::vector<uint8_t>(bytes.begin(), bytes.end()), true, false);
  ASSERT_FALSE(parsed.is_discarded());
  // Doubles travel as float32 (beyond its range as float64): compare them
  // as this writer narrows them.
  json expected = toJson(tree);
  for (json& d : expected["doubles"]) {
    const double v = d.get<double>();
    d = std::fabs(v) > 3.4028234663852886e38 ? v : double(float(v));
  }
  EXPECT_EQ(parsed, expected);
}
