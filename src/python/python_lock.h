#pragma once

#include <Python.h>

namespace korvix {

// The interpreter's lock held for a scope, on any thread: one that Python has never
// seen gets a thread state of its own (PyGILState_Ensure), which works from threads
// the program made itself (the editor's script runner, its maze checks).
class TPythonLock {
 public:
  TPythonLock() : state_(PyGILState_Ensure()) {}
  ~TPythonLock() { PyGILState_Release(state_); }
  TPythonLock(const TPythonLock&) = delete;
  TPythonLock& operator=(const TPythonLock&) = delete;

 private:
  PyGILState_STATE state_;
};

}  // namespace korvix
