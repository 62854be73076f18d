#pragma once
// A url with a display title (list entries of recent files and the like).

#include "persistence/urls/url.h"

class UrlWithTitle : public Url {
  DECLARE_CLASS(UrlWithTitle, Url)
 public:
  /// An empty url with an empty title.
  UrlWithTitle() = default;
  /// A copy of url (through IUrl) with title.
  UrlWithTitle(const IUrl& url, const String& title);
  UrlWithTitle(const UrlWithTitle& other) = default;

  const String& getTitle() const { return title_; }
  void setTitle(const String& title) { title_ = title; }

  /// Compares the toString texts of both objects (case-sensitive).
  int32_t compare(const Object& other) const override;
  /// Reads "title" (any value as its text; the title stays when missing),
  /// then as Url; true.
  [[nodiscard]] bool load(const Storage& storage) override;
  /// Writes "title", then "type" and "url" as Url; true.
  [[nodiscard]] bool save(Storage& storage) const override;
  /// The title when not empty, else the native path; true.
  bool toString(String& out, int32_t flags = 0) const override;

 private:
  String title_;
};
