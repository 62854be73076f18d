/*
 * Fills the display limits one by one; ignoring each result lets a partial list change only what
 * it names.
 */
#include "dsp/curves/eqdisplayrange.h"

#include "dsp/curves/classdatareader.h"

void EqDisplayRange::read(const Attributes& list) {
  ClassDataReader::readFloat(list, "minFreq", minFreq);
  ClassDataReader::readFloat(list, "maxFreq", maxFreq);
  ClassDataReader::readFloat(list, "minLevel", minLevel);
  ClassDataReader::readFloat(list, "maxLevel", maxLevel);
}
