#pragma once
// The reader of one terrain file, made by a reader factory through an importer
// (VOQCldImporter::CreateReader). It reads the file only when asked for its box or its
// unit, and again at every such request (the file may have changed).
//
// Coordinates are in the file's units (VOQTerrainSamples); nothing is converted to model
// units here.
#include "VOQBaseUnknown.h"
#include "VOQIZvrUnit.h"
#include "VOQMathBox.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQICloudReadFile : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICloudReadFile)
 public:
  // The mode query: true when the reader has a local frame, i.e. can give coordinates
  // relative to the file's own corner. Only SRTM tiles have one: their x and y are then
  // degrees east and north of the tile's south-west corner (the tile rule of its name), as
  // the geolocated import places them; with the mode off they are absolute longitudes and
  // latitudes.
  virtual bool HasLocalFrame() = 0;
  // The mode switch. S_OK; E_INVALIDARG, nothing changed, to switch on a mode the reader has
  // not got.
  virtual HRESULT SetLocalFrame(bool on) = 0;
  // The sampling, in percent of the samples kept (100, the default, keeps every one; see
  // VOQTerrainFileFormat::StepFor). S_OK; E_INVALIDARG, nothing changed, for a value that is
  // not above 0 or not finite.
  virtual HRESULT SetSampling(float percent) = 0;
  // The box of the samples read at the current sampling, in the current mode, heights
  // multiplied by the factory's "ZScale" option. S_OK; S_FALSE with an empty box when the
  // file holds no valid sample. Throws VOQTerrainReadError (a VOQError) when the file cannot
  // be read, with GDAL's or the system's text.
  virtual HRESULT GetBoundingBox(VOQMathBox& box) = 0;
  // The unit of the file's lengths as the file states it: the unit of the CRS's horizontal
  // axes when they are lengths, else (a geographic CRS: degrees) the unit of its heights; a
  // unit of the knowledge dictionary ("M", "FT" ...) of the same size. S_OK with the unit,
  // S_FALSE with a null unit when the file states none or a unit that the dictionary does
  // not hold (US survey feet). Reads the header only; throws VOQTerrainReadError when it
  // cannot be read.
  virtual HRESULT GetUnit(VOQIZvrUnit_var& unit) = 0;
  // The path the reader was made for.
  virtual VOQUnicodeString GetPath() = 0;
};
VOQDeclareHandle(VOQICloudReadFile);
