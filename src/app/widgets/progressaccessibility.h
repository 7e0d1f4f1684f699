#pragma once

// Screen readers read a progress bar's value through the accessibility
// value interface, which the toolkit gives only to sliders, spin boxes,
// dials and scroll bars. This adds it for the application's progress items
// (ProgressValue and ProgressRing): they answer with value, minimumValue
// and maximumValue. Safe to call more than once.
namespace ProgressAccessibility {
void install();
}
