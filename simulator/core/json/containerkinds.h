#pragma once
// The open containers of a document being written.

namespace Core::Text::Json {

/// The kind (object or array) of every container a writer has opened and
/// not yet closed, innermost last: it tells whether the next event lies
/// inside an object and so carries a member name. 64 levels are held inline;
/// deeper documents grow a heap block, owned and freed by this object.
class ContainerKinds {
 public:
  ContainerKinds() noexcept = default;
  ~ContainerKinds();
  ContainerKinds(const ContainerKinds&) = delete;
  ContainerKinds& operator=(const ContainerKinds&) = delete;

  /// Opens a container. False, with nothing opened, when memory is short.
  bool push(bool isObject) noexcept;
  /// Closes the innermost container; nothing when none is open.
  void pop() noexcept {
    if (depth > 0) --depth;
  }
  /// Number of open containers.
  int getDepth() const noexcept { return depth; }
  /// True when the innermost open container is an object.
  bool inObject() const noexcept { return depth > 0 && kinds[depth - 1] == 1; }

 private:
  unsigned char inlineKinds[64];
  unsigned char* kinds = inlineKinds;
  int capacity = 64;
  int depth = 0;
};

}  // namespace Core::Text::Json
