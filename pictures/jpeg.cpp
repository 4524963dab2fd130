#include "jpeg.h"

// libjpeg's header needs size_t and FILE declared before it.
#include <climits>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

namespace kestrova::detail {
namespace {

constexpr const char* kUnreadable = "Unable to read image data";

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the setjmp of the step that was running. The steps keep
// nothing on their stack that needs destroying.
struct Errors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  const char* problem = nullptr;  // a warning's description; none for an error
};

[[noreturn]] void Fail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1);
}

// Warnings (level -1) end the decoding as errors do, but for those that leave
// the pixels whole; trace messages (0 and up) are dropped.
void Message(j_common_ptr info, int level) {
  if (level >= 0) return;
  auto* const errors = reinterpret_cast<Errors*>(info->err);
  switch (info->err->msg_code) {
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC:
      return;
    case JWRN_HIT_MARKER:
    case JWRN_JPEG_EOF:
      errors->problem = "its compressed data stops before its last pixels";
      break;
    default:
      errors->problem = "its compressed data is corrupt";
  }
  std::longjmp(errors->jump, 1);
}

class Decoder {
 public:
  explicit Decoder(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
    info_.err = ::jpeg_std_error(&errors_.manager);
    errors_.manager.error_exit = Fail;
    errors_.manager.emit_message = Message;
  }
  ~Decoder() {
    if (created_) ::jpeg_destroy_decompress(&info_);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  const char* Problem() const { return errors_.problem; }

  // The header: false when libjpeg refuses it.
  bool ReadHeader() {
    if (setjmp(errors_.jump)) return false;
    ::jpeg_create_decompress(&info_);
    created_ = true;
    ::jpeg_mem_src(&info_, bytes_.data(), static_cast<unsigned long>(bytes_.size()));
    ::jpeg_read_header(&info_, TRUE);
    return true;
  }

  QSize Size() const {
    return {static_cast<int>(info_.image_width), static_cast<int>(info_.image_height)};
  }

  // The pixels into image: false when libjpeg refuses them, or a
  // progressive picture leaves coefficients out (problem set then).
  bool Decode(QImage& image, bool& outOfMemory) {
    if (setjmp(errors_.jump)) return false;
    const bool gray = info_.num_components == 1;
    const bool cmyk = info_.num_components == 4;
    if (gray) {
      info_.out_color_space = JCS_GRAYSCALE;
    } else if (cmyk) {
      info_.out_color_space = JCS_CMYK;
    } else {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
      info_.out_color_space = JCS_EXT_BGRX;
#else
      info_.out_color_space = JCS_EXT_XRGB;
#endif
    }
    ::jpeg_start_decompress(&info_);
    // A progressive picture has been read whole by now; each coefficient of
    // each component must have come in some scan.
    if (info_.progressive_mode && info_.coef_bits != nullptr) {
      for (int c = 0; c < info_.num_components; ++c) {
        for (int k = 0; k < DCTSIZE2; ++k) {
          if (info_.coef_bits[c][k] < 0) {
            errors_.problem = "its scans leave part of the picture out";
            return false;
          }
        }
      }
    }
    const bool fourBytes = !gray;
    if (info_.output_components != (gray ? 1 : 4) || info_.output_width > INT_MAX ||
        info_.output_height > INT_MAX) {
      return false;
    }
    image = QImage(static_cast<int>(info_.output_width), static_cast<int>(info_.output_height),
                   fourBytes ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    if (image.isNull()) {
      outOfMemory = true;
      return false;
    }
    if (gray) {
      QList<QRgb> table;
      for (int i = 0; i < 256; ++i) table.push_back(qRgb(i, i, i));
      image.setColorTable(table);
    }
    while (info_.output_scanline < info_.output_height) {
      uchar* const line = image.scanLine(static_cast<int>(info_.output_scanline));
      JSAMPROW row = line;
      if (::jpeg_read_scanlines(&info_, &row, 1) != 1) return false;
      if (cmyk) {
        // As Qt reads them: Adobe's inverted CMYK, each channel times K.
        auto* const out = reinterpret_cast<QRgb*>(line);
        for (JDIMENSION x = 0; x < info_.output_width; ++x) {
          const uchar* const in = line + 4 * x;
          const int k = in[3];
          out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
        }
      }
    }
    ::jpeg_finish_decompress(&info_);
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  jpeg_decompress_struct info_{};
  Errors errors_{};
  bool created_ = false;
};

Jpeg Refused(const Decoder& decoder) {
  if (decoder.Problem()) return Jpeg{{}, decoder.Problem(), false};
  return Jpeg{{}, kUnreadable, true};
}

}  // namespace

Jpeg DecodeJpeg(std::span<const std::uint8_t> bytes, const std::function<void(QSize)>& checkSize) {
  Decoder decoder(bytes);
  if (!decoder.ReadHeader()) return Refused(decoder);
  checkSize(decoder.Size());
  Jpeg result;
  bool outOfMemory = false;
  if (!decoder.Decode(result.image, outOfMemory)) {
    if (outOfMemory) throw std::bad_alloc();
    return Refused(decoder);
  }
  return result;
}

}  // namespace kestrova::detail
