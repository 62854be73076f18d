/*
 * Adds a title to a url, stored beside the url's own attributes. The title also drives ordering,
 * since compare works on the toString texts, so different urls with equal titles compare as equal.
 */
#include "persistence/urls/urlwithtitle.h"

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"

DEFINE_CLASS(UrlWithTitle, Url, "UrlWithTitle");

UrlWithTitle::UrlWithTitle(const IUrl& url, const String& title) : Url(url), title_(title) {}

int32_t UrlWithTitle::compare(const Object& other) const {
  String mine, theirs;
  toString(mine);
  other.toString(theirs);
  return mine.compare(theirs, 0);
}

bool UrlWithTitle::load(const Storage& storage) {
  String title;
  if (storage.getAttributes().getString("title", title)) title_ = title;
  return Url::load(storage);
}

bool UrlWithTitle::save(Storage& storage) const {
  storage.getAttributes().setAttribute("title", Variant(title_), 0);
  return Url::save(storage);
}

// The result of getNativePath is not passed on; the answer is true either way.
bool UrlWithTitle::toString(String& out, int32_t) const {
  if (!title_.isEmpty())
    out = title_;
  else
    getNativePath(out);
  return true;
}
