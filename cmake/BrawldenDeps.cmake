# Third-party libraries, all from Debian packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(glm REQUIRED)
find_package(Recast REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
# Bullet's single-precision build (bullet.pc; never bullet-float64), from
# libbullet-dev. Its headers are included as <btBulletDynamicsCommon.h>.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# engine/net's UDP socket: standalone Asio (libasio-dev), a small Find module.
find_package(Asio REQUIRED)
# engine/net's HTTP requests: libcurl's multi interface (libcurl4-openssl-dev).
find_package(CURL REQUIRED)
# engine/content's PNG decoding (Texture2D::LoadImage): libpng's simplified API (libpng-dev).
find_package(PNG REQUIRED)
# The local HTTP server of the tests: cpp-httplib, a compiled library whose
# compile definitions come with its pkg-config target.
if((BD_TESTS OR BD_BENCH) AND NOT BD_FUZZ)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
# The arena schema: libprotobuf-dev, and protoc from protobuf-compiler run on
# realtime/pb.proto (CMake's own FindProtobuf gives protobuf_generate).
find_package(Protobuf REQUIRED)
if(NOT Protobuf_PROTOC_EXECUTABLE)
  message(FATAL_ERROR "protoc not found: install protobuf-compiler")
endif()

# The arena's QR scanner decodes camera frames with ZXing-C++ (libzxing-dev);
# tests and benchmarks draw the codes they scan with qrcodegen
# (libqrcodegencpp-dev).
pkg_check_modules(ZXING REQUIRED IMPORTED_TARGET zxing)
if((BD_TESTS OR BD_BENCH) AND NOT BD_FUZZ)
  pkg_check_modules(QRCODEGEN REQUIRED IMPORTED_TARGET qrcodegencpp)
endif()

if(BD_TESTS AND NOT BD_FUZZ)
  find_package(GTest REQUIRED)
endif()
if(BD_BENCH AND NOT BD_FUZZ)
  find_package(benchmark REQUIRED)
  find_package(RapidJSON REQUIRED)
endif()

if(BD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(BD_FUZZ)
  # Libraries are instrumented for coverage; each target links the fuzzer main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
