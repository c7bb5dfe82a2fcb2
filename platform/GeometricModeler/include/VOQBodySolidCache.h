#pragma once
// The point-in-solid index of a polyhedral body: a VOQMeshSolidQuery over the body's closed
// shells (VOQBody::GetClosedShells), built on first use and kept on the body as an attribute
// (not stored with documents) until the body's topology changes or the body goes.
#include <memory>

#include "VOQTriangleSoup.h"
#include "VOQZEKAttribute.h"

class VOQBody;
class VOQMeshSolidQuery;

class VOQBodySolidCache : public VOQZEKAttribute {
 public:
  VOQBodySolidCache();
  ~VOQBodySolidCache() override;

  // The cache of `body`, made and attached on first use; null for a null body or when it
  // cannot be made.
  static VOQBodySolidCache* Of(VOQBody* body);

  // The query over the closed shells of the body the cache is attached to; null when the body
  // has none, a vertex of them is not finite, or the cache is on no body. `tolerance`
  // receives the modeler's resolution for the body: 1e-9 of the diagonal of the shells' box,
  // at least 1e-9 mm.
  const VOQMeshSolidQuery* GetQuery(double& tolerance);

  // The mesh of the closed shells of `body` (VOQBody::GetClosedShells), on the vertices they
  // use, numbered in the order the shells' triangles meet them, and the modeler's resolution
  // for it (1e-9 of the diagonal of its box, at least 1e-9 mm): what the query is built on.
  // False, with an empty mesh, when the body is null, has no closed shell or a vertex of them
  // is not finite.
  static bool ClosedShellMesh(VOQBody* body, VOQTriangleSoup& soup, double& resolution);

  void InvalidateExtendedCachesOnTopology() override;
  const VOQZEKAttrId* GetZEKAttrId() const override { return &_UAID; }
  VOQZEKAttributeDef* GetAttributeDef() const override;

  static VOQZEKAttrId _UAID;
  static short VOQZEKAttrIdSecureInit();

 private:
  std::unique_ptr<VOQMeshSolidQuery> query_;
  double tolerance_ = 0.0;
  bool built_ = false;
};
