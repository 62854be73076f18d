/*
 * A list parameter that also carries one object, offered through an embedded part; a copy refers
 * to the same object as its source.
 */
#include "params/parameters/paletteparam.h"

DEFINE_CLASS(PaletteParam, ListParam, "PaletteParam",
             .classUID = UID(0x77B397AC, 0xFCF6, 0x441F, 0x8D, 0x53, 0xFA, 0x4A, 0x36, 0x4E, 0x31, 0x22));

PaletteParam::PaletteParam(const PaletteParam& other) : ListParam(other) {
  holder_.setObject(other.holder_.getObject());
}

tresult PaletteParam::queryInterface(const UID& iid, void** out) {
  return provideInterface<IObjectHolder>(&holder_, iid, out) ? kResultOk : ListParam::queryInterface(iid, out);
}
