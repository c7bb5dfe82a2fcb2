#pragma once
// A domain of a polyhedral body: a volume (VOQLump), a triangulated surface (VOQShell) or a
// polyline (VOQWire). Domains belong to their body, which holds one reference on each, and
// refer to the body's vertices and triangles by number (from 1).
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQBody;

class VOQDomain : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // 3 for a volume, 2 for a surface, 1 for a polyline.
  virtual int GetDimension() const = 0;
  // The body that holds the domain; null once the body is gone.
  VOQBody* GetBody() const { return body_; }

 protected:
  explicit VOQDomain(VOQBody* body) : body_(body) {}

 private:
  friend class VOQBody;
  VOQBody* body_;
};
VOQDeclareHandle(VOQDomain);
