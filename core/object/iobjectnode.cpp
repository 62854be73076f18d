/*
 * Builds a node's path by climbing to the root, and resolves a path by walking it one name at a
 * time.
 */
#include "core/object/iobjectnode.h"

bool IObjectNode::getPath(String& out) const {
  out.clear();
  static const String kSeparator("/");
  for (const IObjectNode* node = this; node; node = node->getParent()) {
    // Goes in before the parent's name, as the text grows from the right: "B", "/B", "A/B".
    if (!out.isEmpty()) out.insert(0, kSeparator);
    const String& name = node->getName();
    if (name.isEmpty()) return false;
    out.insert(0, name);
  }
  return true;
}

IObjectNode* IObjectNode::findByPath(const String& path) const {
  if (path.isEmpty()) return nullptr;
  static const String kSeparator("/");
  static const String kUp("..");
  auto tokens = path.tokenize(kSeparator);
  if (!tokens) return nullptr;
  auto* node = const_cast<IObjectNode*>(this);
  char16_t delimiter = 0;
  while (node && !tokens->done()) {
    String part = String::adopt(tokens->next(delimiter));
    node = part.compare(kUp) == 0 ? node->getParent() : node->findChild(part);
  }
  return node;
}
