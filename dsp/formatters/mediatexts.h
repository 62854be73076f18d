#pragma once
// The texts the "Media." formatters share: constants made once on first
// use, and the translated texts of the scope "Media" (the key itself when no
// translation table is installed). All are held until exit and lent.

class String;

namespace MediaTexts {

const String& minusInfinity();  ///< "-oo"
const String& zeroDb();         ///< "0dB"
const String& left();           ///< "<L>"
const String& right();          ///< "<R>"
const String& centre();         ///< "<C>"
const String& silenceDb();      ///< "-oo dB"
const String& silenceLufs();    ///< "-oo LUFS"

const String& mono();       ///< translated "Mono"
const String& stereo();     ///< translated "Stereo"
const String& off();        ///< translated "Off"
const String& padFormat();  ///< translated "Pad %(1)"

}  // namespace MediaTexts
