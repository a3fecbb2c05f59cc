#pragma once

namespace brevanta
{

// One character as the engine's UPPER() maps it in UTF8 text: always one
// character for one (the engine keeps "ß"), the Greek letters with
// ypogegrammeni to their capitals with prosgegrammeni as the engine does
// (Qt's simple mapping leaves them), every other one as QChar::toUpper.
char32_t engineUpper(char32_t c);

} // namespace brevanta
