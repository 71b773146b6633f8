/*
 * Turns setting values into numbers, decides which setting texts are refused, and sizes the
 * converter state's per-line and per-marker arrays.
 */
#include "envelope/converter_state.h"

#include "common/numbers.h"

namespace envelope {

double SettingNumber(const SettingValue& value) {
  return value.IsText() ? common::LeadingNumberOrInfinity(value.text()) : value.AsLeadingNumber();
}

bool IsRefusedSettingText(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // An empty or all-space text and a bracket term pass; any other text must be strictly a number,
  // so "1,5" is refused.
  return first != std::string_view::npos && text[first] != '[' && !common::IsStrictNumber(text);
}

// The marker arrays hold one element more than their capacity, so indexes up to the capacity
// itself are valid.
ConverterState::ConverterState()
    : Markerfeld(kMarkerCapacity + 1),
      ZP(kProjectLineCapacity),
      LT(kProjectLineCapacity),
      HT(kProjectLineCapacity),
      KL(kProjectLineCapacity),
      ZPRead(kProjectLineCapacity),
      LTRead(kProjectLineCapacity),
      HTRead(kProjectLineCapacity),
      KLRead(kProjectLineCapacity),
      Markerzeiten(kMarkerTimeCapacity + 1),
      Markerfreq(kMarkerCapacity + 1) {}

}  // namespace envelope
