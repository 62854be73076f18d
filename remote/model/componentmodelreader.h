#pragma once
// Reads one component-model file into a document: one element per start
// tag, "zel:Data" character data collected, and the framework's conditional
// processing instructions honoured (content they switch off is not read).

#include <cstdint>

#include "persistence/archives/xmlparser.h"

class ComponentModel;
class IUrl;
class ModelElement;

class ComponentModelReader : public XmlParser {
 public:
  /// Reads into document (lent; must outlive the reader).
  explicit ComponentModelReader(ComponentModel& document) : document_(document) {}

  /// Opens url for reading and parses it into document. False when the file
  /// cannot be opened, no parser can be made, or the parse fails (malformed,
  /// too large, root not "zel:ComponentModel", more than
  /// ComponentModel::kMaxElements elements, a "zel:foreach" of more than
  /// ComponentModel::kMaxRepetitions repetitions): what was read before
  /// stays. What one build may make from a model that loaded is bounded by
  /// ComponentModel::kMaxBuiltComponents (see ComponentBuilder).
  static bool read(ComponentModel& document, const IUrl& url);

  /// The root must be "zel:ComponentModel"; every later element is created
  /// from the element table and appended to the current one. kResultFalse
  /// for another root, kOutOfMemory when an element cannot be made.
  tresult startElement(const IString& name, IStringDictionary& attributes) override;
  tresult endElement(const IString& name) override;
  /// Each piece is trimmed of white space at both ends; what remains is
  /// appended (UTF-8) to a current "zel:Data" and dropped anywhere else.
  tresult characterData(const char16_t* chars, int32_t count) override;
  /// Updates the skip state (XmlArchive::evaluateInstruction).
  tresult processingInstruction(const IString& target, const IString& data) override;

 private:
  ComponentModel& document_;
  ModelElement* current_ = nullptr;
  bool skip_ = false;
  int32_t elements_ = 0;
};
