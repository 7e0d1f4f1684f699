#pragma once

// What screen readers are told about some of the application's items,
// where the toolkit's own account falls short on this Qt:
// - progress items (ProgressValue, ProgressRing) get the value interface,
//   which the toolkit gives only to sliders, spin boxes, dials, scroll bars;
// - controls that carry an AccessibleRole get that role: the toolkit's
//   controls put their built-in role over the one QML sets;
// - every disabled item says it is disabled (the toolkit does not).
namespace AccessibleFaces {
// Puts this factory in front of the toolkit's; call again after the toolkit
// may have installed its own. Cheap.
void install();
}
