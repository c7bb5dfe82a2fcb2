/*
 * Encodes the picture in memory and turns to the disk only once the PNG is complete. The samples
 * go into a MEM dataset, GDAL's PNG driver copies that into a /vsimem file, and the bytes of that
 * file are taken over and handed to VOQHostAtomicFile. Failures up to that point throw through
 * `fail`, which gives a fixed reason where GDAL has left no message.
 */
#include "VOQHostPngFile.h"

#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <unistd.h>

#include <atomic>
#include <memory>

#include "VOQGdalEnvironment.h"
#include "VOQGdalErrorCapture.h"
#include "VOQHostAtomicFile.h"
#include "VOQHostError.h"

void VOQHostPngFile::Write(const std::string& path, const std::string& what, int width, int height, int bands,
                           const std::vector<std::uint8_t>& pixels,
                           const std::vector<std::pair<std::string, std::string>>& texts) {
  VOQGdalEnvironment::Prepare();
  VOQGdalErrorCapture errors;
  const auto fail = [&](const char* reason) {
    throw VOQHostError("cannot write the " + what + " \"" + path + "\": " + errors.TextOr(reason));
  };
  // The sides are tested first, so that no negative one is cast, and the product is taken in
  // size_t, since int would overflow at 65536 x 65536.
  if (width < 1 || height < 1 || (bands != 3 && bands != 4) ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(bands))
    fail("the picture has no pixel or a size that does not match its buffer");
  GDALDriver* memDriver = GetGDALDriverManager()->GetDriverByName("MEM");
  GDALDriver* pngDriver = GetGDALDriverManager()->GetDriverByName("PNG");
  if (memDriver == nullptr || pngDriver == nullptr) fail("GDAL has no MEM or PNG driver");

  const auto close = [](GDALDataset* d) { GDALClose(d); };
  std::unique_ptr<GDALDataset, decltype(close)> memory(memDriver->Create("", width, height, bands, GDT_Byte, nullptr),
                                                       close);
  if (!memory) fail("GDAL cannot create an image in memory");
  constexpr GDALColorInterp kBands[4] = {GCI_RedBand, GCI_GreenBand, GCI_BlueBand, GCI_AlphaBand};
  for (int b = 0; b < bands; ++b) memory->GetRasterBand(b + 1)->SetColorInterpretation(kBands[b]);
  // The buffer is pixel-interleaved: `bands` bytes from one pixel to the next, 1 from one
  // band to the next.
  if (memory->RasterIO(GF_Write, 0, 0, width, height, const_cast<std::uint8_t*>(pixels.data()), width, height, GDT_Byte,
                       bands, nullptr, bands, static_cast<GSpacing>(bands) * width, 1, nullptr) != CE_None)
    fail("GDAL cannot fill the image in memory");
  // Set before the copy, since CreateCopy takes the metadata from this dataset.
  for (const auto& [key, value] : texts) memory->SetMetadataItem(key.c_str(), value.c_str());

  // Keeps the names of simultaneous calls in one process apart.
  static std::atomic<unsigned> serial{0};
  const std::string memoryPath =
      "/vsimem/voq-png-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".png";
  const char* const createOptions[] = {"WRITE_METADATA_AS_TEXT=YES", nullptr};
  GDALDataset* png = pngDriver->CreateCopy(memoryPath.c_str(), memory.get(), FALSE, const_cast<char**>(createOptions),
                                           nullptr, nullptr);
  if (png == nullptr) fail("GDAL's PNG driver failed");
  // Closing completes the file, so it has to come before its buffer is taken.
  GDALClose(png);
  VSIUnlink((memoryPath + ".aux.xml").c_str());
  vsi_l_offset length = 0;
  // TRUE removes the file from /vsimem and passes the buffer to the caller, who must release it
  // with VSIFree.
  GByte* bytes = VSIGetMemFileBuffer(memoryPath.c_str(), &length, TRUE);
  if (bytes == nullptr) fail("GDAL's PNG driver wrote nothing");
  std::unique_ptr<GByte, decltype(&VSIFree)> owned(bytes, &VSIFree);
  VOQHostAtomicFile::WriteWhole(path, std::string_view(reinterpret_cast<const char*>(bytes), length));
}
