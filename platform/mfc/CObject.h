// The root of the framework's class tree. Run-time class information and
// serialisation are not provided: the program uses neither.
#pragma once

class CObject {
 public:
  virtual ~CObject() = default;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};
