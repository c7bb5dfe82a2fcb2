#pragma once
// The platform's cloud-import machinery put to work for terrain files (GeoTIFF rasters, SRTM
// tiles): the importers of an import feature, a basic importer and the box of one file, the
// conversion of a format's option texts into the classical options, the import box and CRS
// of a document's file before it is imported, and the SRTM rules. All operations are static
// and keep nothing between calls.
//
// Importers: a VOQCldImporter is made with the ordinary allocator for a format name; whoever
// receives one owns it and deletes it (the operations here delete the ones they make for
// themselves). Every reader made here has its mode switch set when its mode query answers
// true (VOQICloudReadFile::HasLocalFrame: SRTM tiles read relative to their corner).
//
// Error traps: the guarded blocks catch VOQError only; every other error goes on to the
// caller unchanged.
//
// ConvertOptionsInClassicalFormat(format, names, values, classicalValues, classicalNames)
//   The status of the option conversion of the format's reverse reader factory
//   (VOQICloudReadReverseFileFactory), called with the four lists in this order; E_FAIL when
//   the importer cannot be made or its factory is missing or answers no reverse conversion.
// GetBasicImporter(format, path, values, names)
//   A new importer with its reader made for `path`; when there is a reader, its mode set and,
//   when options are present (either list not empty), the factory given the options. A
//   VOQError while configuring ends the configuration and the importer made so far is still
//   returned. Null only when the importer cannot be allocated. The caller deletes it.
// GetBasicImportBox(format, path, values, names, box, crs)
//   The box of the file as its reader reads it (file units); empty when there is no reader
//   or the reader fails. `crs` is left unchanged.
// GetBox(feature, document, format, scale, unit, values, names, engineNames, engineValues,
//        crs, box, fileCrs)
//   The import box of the document's file in model units. The box is set empty first; stays
//   empty without document, file object or box. The file is made local through its file
//   object when it is not. The box comes from the header-information engine, or, when the
//   header cannot be read, from a trial insertion of the file (the body is removed again).
//   The header key "CRSIdentifierGeoTIFF" gives `fileCrs` (unchanged when absent). Scale
//   factor s = (unit's size in metres / factory's model scale) × scale (the first factor only
//   with a unit and a factory). Limits: an SRTM tile whose name follows the tile rule gets
//   its corner added to x (longitude) and y (latitude), z × s; a geographic `crs` (type 1)
//   keeps x and y, z × s; otherwise all six × s (a negative factor mirrors the box; its
//   limits are put back in order). A scale, unit or model scale that is zero or
//   not finite leaves the box empty (no coordinates at infinity or all at zero). Standard
//   output: "- FileName : <name>" for an SRTM format, "- FilePath : <path>".
// GetListImporter(import, importers, paths, names)
//   Appends, for each file of the import feature (its read paths), an importer, its path and
//   (when the feature names it) its name; each reader made, with its mode set, the factory
//   given the feature's reader options when it takes options, and the reader given the
//   feature's sampling when it takes one. A VOQError ends the loop; what was appended stays.
//   Nothing is removed from the lists first. The caller deletes the importers.
// InterpreteSRTMFile(path, latitude, longitude)
//   The tile rule: the file name (after the last "/"), cut before its last "." when that "."
//   stands at index 2 or later, must be 7 characters: "N" or "S" (either case), two
//   characters read with "%d", "E" or "W" (either case), three characters read with "%d".
//   S_OK with latitude (negated for "S") and longitude (negated for "W"), no range check;
//   E_FAIL with both 0. Standard output: the path and its length, the base name and its
//   length ("VOQTrnImportServices::InterpreteSRTMFile : %s ; NbChar = %d"), then the four
//   parts ("  LatName = ", "  LatValue = ", "  LonName = ", "  LonValue = ") when the length
//   is 7.
// IsFormatSRTM(format): true when `format` equals, exactly, the display name of the reader
//   factory "VOQCloudFactorySRTM" ("SRTM").
// NameOfFormat(factory): VOQCloudReadNLSTool::NameOfFormat of the reader factory's name.
#include "VOQCldImporter.h"
#include "VOQICldImport.h"
#include "VOQIPLMDmtDocument.h"
#include "VOQISpecObject.h"
#include "VOQIZvrUnit.h"
#include "VOQLandShaperExport.h"
#include "VOQList.h"
#include "VOQMathBox.h"
#include "VOQString.h"

class ExportedByVOQLandShaper VOQTrnImportServices {
 public:
  static HRESULT ConvertOptionsInClassicalFormat(const VOQUnicodeString& format, VOQListValVOQUnicodeString names,
                                                 VOQListValVOQUnicodeString values, VOQRawColldouble& classicalValues,
                                                 VOQListValVOQUnicodeString& classicalNames);
  static VOQCldImporter* GetBasicImporter(const VOQUnicodeString& format, const VOQUnicodeString& path,
                                          const VOQRawColldouble& values, VOQListValVOQUnicodeString names);
  static void GetBasicImportBox(const VOQUnicodeString& format, const VOQUnicodeString& path,
                                const VOQRawColldouble& values, VOQListValVOQUnicodeString names, VOQMathBox& box,
                                VOQUnicodeString& crs);
  static void GetBox(const VOQISpecObject_var& feature, VOQIPLMDmtDocument* document, const VOQUnicodeString& format,
                     double scale, const VOQIZvrUnit_var& unit, const VOQRawColldouble& values,
                     VOQListValVOQUnicodeString names, VOQListValVOQUnicodeString engineNames,
                     VOQListValVOQUnicodeString engineValues, VOQUnicodeString crs, VOQMathBox& box,
                     VOQUnicodeString& fileCrs);
  static void GetListImporter(VOQICldImport_var import, VOQListPtrVOQCldImporter& importers,
                              VOQListValVOQUnicodeString& paths, VOQListValVOQUnicodeString& names);
  static HRESULT InterpreteSRTMFile(const VOQUnicodeString& path, double& latitude, double& longitude);
  static bool IsFormatSRTM(const VOQUnicodeString& format);
  static VOQUnicodeString NameOfFormat(const char* factory);
};
