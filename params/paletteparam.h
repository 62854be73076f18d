#pragma once

#include "params/listparam.h"
#include "params/objectholder.h"

/// A list parameter that also holds one attached object (retained).
class PaletteParam : public ListParam {
  DECLARE_CLASS(PaletteParam, ListParam)
 public:
  explicit PaletteParam(const CString& name = CString()) : ListParam(name) {}
  /// The list part, sharing the held object (retained).
  PaletteParam(const PaletteParam& other);

  /// IObjectHolder first (the holder part; this parameter is retained), then
  /// as ListParam.
  tresult queryInterface(const UID& iid, void** out) override;

  /// The holder part (lent).
  IObjectHolder* getHolder() { return &holder_; }

 private:
  ObjectHolder holder_{static_cast<IParameter*>(this)};
};
