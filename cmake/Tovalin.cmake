# Ortak derleme yardimcilari.
#
#   tovalin_kutuphane(AD SOURCES ... [LIBS ...])      paylasilan kutuphane
#   tovalin_test(AD SOURCES ... [LIBS ...] [GUI])     GoogleTest programi + CTest kaydi
#                                                     (hepsi: tovalin_testleri hedefi)
#   tovalin_bench(AD SOURCES ... [LIBS ...] [KUCUK_FILTRE regex])
#
# Kaynak koku (src/) her hedefin include yolundadir: #include "veritabani/kayit_merkezi/kayit_merkezi.h"

set(TOVALIN_UYARILAR -Wall -Wextra -Wno-unused-parameter)

# TOVALIN_SANITIZER acikken testlerin ortami: ilk bulguda test durur (abort) ve
# basarisiz sayilir. LeakSanitizer acik; yalniz ucuncu taraf kitapliklarin
# (fontconfig, Qt eklentileri...) cikista biraktiklari lsan_bastirmalari.supp'ta.
set(TOVALIN_SANITIZER_ORTAMI
  "ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
  "UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan_bastirmalari.supp:print_suppressions=0")

function(tovalin_kutuphane AD)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${AD} SHARED ${K_SOURCES})
  target_include_directories(${AD} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${AD} PRIVATE ${TOVALIN_UYARILAR})
  if(K_LIBS)
    target_link_libraries(${AD} PUBLIC ${K_LIBS})
  endif()
  # Her kitaplık kendi işlevlerini kendi içinde çağırır: başka bir
  # kitaplıktaki aynı adlı (ör. aynı şablon örneği) işlev araya giremez.
  target_link_options(${AD} PRIVATE -Wl,-Bsymbolic-functions)
  set_target_properties(${AD} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
endfunction()

function(tovalin_test AD)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${AD} ${T_SOURCES})
  target_include_directories(${AD} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${AD} PRIVATE ${TOVALIN_UYARILAR})
  if(T_GUI)
    target_link_libraries(${AD} PRIVATE tovalin_test_main_gui)
  else()
    target_link_libraries(${AD} PRIVATE tovalin_test_main)
  endif()
  if(T_LIBS)
    target_link_libraries(${AD} PRIVATE ${T_LIBS})
  endif()
  set_target_properties(${AD} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${AD} COMMAND ${AD})
  set(ortam "QT_QPA_PLATFORM=offscreen;TOVALIN_KAYNAK_KOKU=${CMAKE_BINARY_DIR};TOVALIN_KAYNAK_AGACI=${CMAKE_SOURCE_DIR}")
  if(TOVALIN_SANITIZER)
    list(APPEND ortam ${TOVALIN_SANITIZER_ORTAMI})
  endif()
  set_tests_properties(${AD} PROPERTIES ENVIRONMENT "${ortam}" TIMEOUT 600)
  set_property(GLOBAL APPEND PROPERTY TOVALIN_TEST_HEDEFLERI ${AD})
endfunction()

function(tovalin_bench AD)
  cmake_parse_arguments(B "" "KUCUK_FILTRE" "SOURCES;LIBS" ${ARGN})
  add_executable(${AD} ${B_SOURCES})
  target_include_directories(${AD} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${AD} PRIVATE benchmark::benchmark ${B_LIBS})
  set_target_properties(${AD} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  if(NOT B_KUCUK_FILTRE)
    set(B_KUCUK_FILTRE "Kucuk")
  endif()
  if(TOVALIN_TESTS)
    # CI her benchmark'i kucuk bir girdiyle bir kez calistirir.
    add_test(NAME ${AD}_kucuk COMMAND ${AD} --benchmark_filter=${B_KUCUK_FILTRE} --benchmark_min_time=0)
    set_tests_properties(${AD}_kucuk PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOVALIN_KAYNAK_KOKU=${CMAKE_BINARY_DIR};HOME=${CMAKE_BINARY_DIR}/bench_home"
      TIMEOUT 300)
  endif()
endfunction()

function(tovalin_kaynaklari_kopyala)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/assets ${CMAKE_BINARY_DIR}/resimler)
  # Arayüzün yazı tipleri (program bunları assets/'ten yükler, sistemde aramaz):
  # Arial ve Times New Roman yerine Arimo ve Tinos, semboller için renkli emoji
  # ve Symbola.
  foreach(f croscore/Arimo-Regular.ttf croscore/Arimo-Bold.ttf croscore/Arimo-Italic.ttf
            croscore/Arimo-BoldItalic.ttf croscore/Tinos-BoldItalic.ttf
            noto/NotoColorEmoji.ttf ancient-scripts/Symbola_hint.ttf)
    get_filename_component(ad ${f} NAME)
    if(EXISTS /usr/share/fonts/truetype/${f})
      configure_file(/usr/share/fonts/truetype/${f} ${CMAKE_BINARY_DIR}/assets/${ad} COPYONLY)
    else()
      message(WARNING "${f} bulunamadi (scripts/install-deps.sh calistirildi mi?)")
    endif()
  endforeach()
  file(GLOB varliklar ${CMAKE_SOURCE_DIR}/assets/* )
  foreach(f IN LISTS varliklar)
    get_filename_component(ad ${f} NAME)
    configure_file(${f} ${CMAKE_BINARY_DIR}/assets/${ad} COPYONLY)
  endforeach()
  file(GLOB resimler ${CMAKE_SOURCE_DIR}/resimler/*)
  foreach(f IN LISTS resimler)
    get_filename_component(ad ${f} NAME)
    configure_file(${f} ${CMAKE_BINARY_DIR}/resimler/${ad} COPYONLY)
  endforeach()
endfunction()

# Ekran kitaplığı: tovalin_kutuphane gibi, ayrıca programa (sinav_masasi)
# bağlanacaklar listesine eklenir. Ekran kendini ekran_kaydet() ile kaydeder.
function(tovalin_ekran AD)
  cmake_parse_arguments(E "" "" "SOURCES;LIBS" ${ARGN})
  tovalin_kutuphane(${AD} SOURCES ${E_SOURCES} LIBS ekran_kaydi Qt6::Widgets ${E_LIBS})
  set_property(GLOBAL APPEND PROPERTY TOVALIN_EKRANLAR ${AD})
endfunction()
