#pragma once
// A sample for the include cycle check: panel's source includes the view, whose
// header reaches back to the panel through the frame.
class TPanel {};
