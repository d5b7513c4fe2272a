# Ortak derleme yardimcilari.
#
#   tovalin_kutuphane(AD SOURCES ... [LIBS ...])      kitaplik (durağan; TOVALIN_PAYLASIMLI
#                                                     acikken paylasilan)
#   tovalin_ekran(AD SOURCES ... [LIBS ...])          kendini kaydeden ekran kitapligi
#   tovalin_test(AD SOURCES ... [LIBS ...] [GUI])     GoogleTest programi + CTest kaydi
#                                                     (hepsi: tovalin_testleri hedefi)
#   tovalin_bench(AD SOURCES ... [LIBS ...] [KUCUK_FILTRE regex])
#
# Baslik klasorleri: her kitaplik yalniz kendi basliklarini disari verir.
# tovalin_kutuphane hedefe PUBLIC include koku olarak
# <build>/basliklar/<hedef> verir; yapilandirmanin sonunda
# tovalin_basliklari_dagit() src/ altindaki her basligi sahibinin kokune,
# src/'ye gore ayni yolla sembolik bag olarak koyar. Boylece yazim degismez
# (#include "veritabani/kayit_merkezi/kayit_merkezi.h"), ama baslik yalniz
# sahibine (dogrudan ya da PUBLIC zincirle) baglanan hedefte bulunur.
# Sahiplik: SOURCES'ta basligi sayan hedef o basligin sahibidir; sayilmayan
# basliklar, basligin klasorunde (yoksa en yakin ust klasorde) baslik saymayan
# tek hedefindir. Sahipsiz baslik ya da ayni klasorde sahiplik icin yarisan
# iki baslik saymayan hedef yapilandirmayi durdurur. Yeni baslik yeniden
# yapilandirmayla (derleme bunu kendiliginden yapar) yerine konur.

set(TOVALIN_UYARILAR -Wall -Wextra -Wno-unused-parameter)

# CTest'in test başına duvar saati sınırı (s): yalnız takılan bir programa karşı
# emniyet. Testler beklediklerini olay olarak bekler (sınırları
# tests/ortak/test_yardimci.h, BEKLEME_SINIRI_MS); bu sınır en uzun test
# programının -O0 sanitizer derlemesinde, iki çekirdeği bir düzine meşgul
# süreçle paylaşırken sürdüğünün çok üstündedir.
set(TOVALIN_TEST_SINIRI 3600)

# TOVALIN_SANITIZER acikken testlerin ortami: ilk bulguda test durur (abort) ve
# basarisiz sayilir. LeakSanitizer acik; yalniz ucuncu taraf kitapliklarin
# (fontconfig, Qt eklentileri...) cikista biraktiklari lsan_bastirmalari.supp'ta.
set(TOVALIN_SANITIZER_ORTAMI
  "ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
  "UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan_bastirmalari.supp:print_suppressions=0")

# Kitapliklarimiz varsayilan olarak duragan (konumdan bagimsiz kod) arsivlerdir:
# her program onlari kendi icine baglar, acilista dinamik yukleyici yalniz
# sistem kitapliklarini yukler ve onlarin sembollerini arar (49 kitapligin
# sembol aramasi main'den onceki en pahali adimdi). TOVALIN_PAYLASIMLI=ON eski
# duzeni, her kitapligi ayri bir paylasilan kitaplik olarak kurar (deneme icin).
function(tovalin_kutuphane AD)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  if(TOVALIN_PAYLASIMLI)
    add_library(${AD} SHARED ${K_SOURCES})
  else()
    add_library(${AD} STATIC ${K_SOURCES})
  endif()
  target_include_directories(${AD} PUBLIC ${CMAKE_BINARY_DIR}/basliklar/${AD})
  set_property(GLOBAL APPEND PROPERTY TOVALIN_KUTUPHANELER ${AD})
  target_compile_options(${AD} PRIVATE ${TOVALIN_UYARILAR})
  if(K_LIBS)
    target_link_libraries(${AD} PUBLIC ${K_LIBS})
  endif()
  if(TOVALIN_PAYLASIMLI)
    # Her kitaplık kendi işlevlerini kendi içinde çağırır: başka bir
    # kitaplıktaki aynı adlı (ör. aynı şablon örneği) işlev araya giremez.
    target_link_options(${AD} PRIVATE -Wl,-Bsymbolic-functions)
  endif()
  set_target_properties(${AD} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
endfunction()

function(tovalin_test AD)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${AD} ${T_SOURCES})
  target_include_directories(${AD} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${AD} PRIVATE ${TOVALIN_UYARILAR})
  if(T_GUI)
    target_link_libraries(${AD} PRIVATE tovalin_test_main_gui)
  else()
    target_link_libraries(${AD} PRIVATE tovalin_test_main)
  endif()
  if(T_LIBS)
    target_link_libraries(${AD} PRIVATE ${T_LIBS})
  endif()
  # Fikstürler veritabanını doğrudan kurar ve okur (ham katman testlere açık).
  if(TARGET vt_baglanti)
    target_link_libraries(${AD} PRIVATE vt_baglanti)
  endif()
  set_target_properties(${AD} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${AD} COMMAND ${AD})
  set(ortam "QT_QPA_PLATFORM=offscreen;TOVALIN_KAYNAK_KOKU=${CMAKE_BINARY_DIR};TOVALIN_KAYNAK_AGACI=${CMAKE_SOURCE_DIR}")
  if(TOVALIN_SANITIZER)
    list(APPEND ortam ${TOVALIN_SANITIZER_ORTAMI})
  endif()
  set_tests_properties(${AD} PROPERTIES ENVIRONMENT "${ortam}" TIMEOUT ${TOVALIN_TEST_SINIRI})
  set_property(GLOBAL APPEND PROPERTY TOVALIN_TEST_HEDEFLERI ${AD})
endfunction()

function(tovalin_bench AD)
  cmake_parse_arguments(B "" "KUCUK_FILTRE" "SOURCES;LIBS" ${ARGN})
  add_executable(${AD} ${B_SOURCES})
  target_include_directories(${AD} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${AD} PRIVATE benchmark::benchmark ${B_LIBS})
  if(TARGET vt_baglanti)
    target_link_libraries(${AD} PRIVATE vt_baglanti)
  endif()
  set_target_properties(${AD} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  if(NOT B_KUCUK_FILTRE)
    set(B_KUCUK_FILTRE "Kucuk")
  endif()
  if(TOVALIN_TESTS)
    # CI her benchmark'i kucuk bir girdiyle bir kez calistirir. SkipWithError
    # ile biten benchmark'in cikis kodu yine 0'dir: kararini ciktisindaki
    # "ERROR OCCURRED" verir.
    add_test(NAME ${AD}_kucuk COMMAND ${AD} --benchmark_filter=${B_KUCUK_FILTRE} --benchmark_min_time=0)
    set_tests_properties(${AD}_kucuk PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOVALIN_KAYNAK_KOKU=${CMAKE_BINARY_DIR};HOME=${CMAKE_BINARY_DIR}/bench_home"
      FAIL_REGULAR_EXPRESSION "ERROR OCCURRED"
      TIMEOUT ${TOVALIN_TEST_SINIRI})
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
# bağlanacaklar listesine eklenir. Ekran kendini ekran_kaydet() (ya da
# kanca_kaydet()) ile, nesne dosyası programa girdiğinde kaydeder; programın
# ekranın hiçbir işlevine başvurması gerekmez. Bu yüzden ekranı bağlayan her
# program (doğrudan ya da başka bir kitaplık üzerinden) ekranın bütün nesne
# dosyalarını alır: duragan arşivden başvurulmayan üyeler atılırdı. Nesne
# dosyaları bağ satırında kitaplıklardan önce ve bir kez yer alır (arşivdeki
# aynı üyeler artık çekilmez, iki kopya olmaz). Paylaşılan düzende
# (TOVALIN_PAYLASIMLI) kitaplık, programın ona başvurmasa da yüklenir.
function(tovalin_ekran AD)
  cmake_parse_arguments(E "" "" "SOURCES;LIBS" ${ARGN})
  tovalin_kutuphane(${AD} SOURCES ${E_SOURCES} LIBS ekran_kaydi Qt6::Widgets ${E_LIBS})
  if(TOVALIN_PAYLASIMLI)
    target_link_options(${AD} INTERFACE -Wl,--no-as-needed)
  else()
    target_link_libraries(${AD} INTERFACE "$<LINK_ONLY:$<TARGET_OBJECTS:${AD}>>")
  endif()
  set_property(GLOBAL APPEND PROPERTY TOVALIN_EKRANLAR ${AD})
endfunction()

# Her basligi sahibinin <build>/basliklar/<hedef> kokune sembolik bag olarak
# koyar (kural dosyanin basinda). Yapilandirmanin sonunda, butun kitapliklar
# tanimlandiktan sonra cagrilir.
function(tovalin_basliklari_dagit)
  set(kaynak_koku ${CMAKE_SOURCE_DIR}/src)
  set(baslik_koku ${CMAKE_BINARY_DIR}/basliklar)
  get_property(kutuphaneler GLOBAL PROPERTY TOVALIN_KUTUPHANELER)
  set(hatalar)
  # Sayilan basliklar ve her klasorun baslik saymayan hedefleri.
  foreach(h IN LISTS kutuphaneler)
    get_target_property(klasor ${h} SOURCE_DIR)
    get_target_property(kaynaklar ${h} SOURCES)
    set(_hedefli_${klasor} TRUE)
    set(sayar FALSE)
    foreach(k IN LISTS kaynaklar)
      if(NOT k MATCHES "\\.h$")
        continue()
      endif()
      set(sayar TRUE)
      cmake_path(ABSOLUTE_PATH k BASE_DIRECTORY ${klasor} NORMALIZE OUTPUT_VARIABLE tam)
      if(DEFINED _sahip_${tam} AND NOT _sahip_${tam} STREQUAL h)
        list(APPEND hatalar "  ${tam}: hem '${_sahip_${tam}}' hem '${h}' hedefi basligi sayiyor\n")
      endif()
      set(_sahip_${tam} ${h})
    endforeach()
    if(NOT sayar)
      list(APPEND _basliksiz_${klasor} ${h})
    endif()
  endforeach()

  # Sayilmayan basliklar klasorlerinin (ya da en yakin ust klasorun) baslik
  # saymayan tek hedefine duser.
  file(GLOB_RECURSE basliklar CONFIGURE_DEPENDS ${kaynak_koku}/*.h)
  set(eslesmeler)
  foreach(b IN LISTS basliklar)
    if(NOT DEFINED _sahip_${b})
      cmake_path(GET b PARENT_PATH d)
      while(NOT DEFINED _hedefli_${d} AND d MATCHES "^${kaynak_koku}/")
        cmake_path(GET d PARENT_PATH d)
      endwhile()
      file(RELATIVE_PATH gd ${CMAKE_SOURCE_DIR} ${d})
      list(LENGTH _basliksiz_${d} n)
      if(NOT DEFINED _hedefli_${d})
        list(APPEND hatalar "  ${b}: klasorunde ya da ust klasorlerinde kitaplik yok\n")
      elseif(n EQUAL 0)
        list(APPEND hatalar "  ${b}: hicbir hedefe ait degil (${gd} klasorundeki her hedef kendi basliklarini sayiyor, basligi birinin SOURCES'una ekleyin)\n")
      elseif(n GREATER 1)
        string(REPLACE ";" "', '" adlar "${_basliksiz_${d}}")
        list(APPEND hatalar "  ${b}: ${gd} klasorunde baslik saymayan birden cok hedef var ('${adlar}'), basliklarini SOURCES'ta sayin\n")
      else()
        set(_sahip_${b} ${_basliksiz_${d}})
      endif()
    endif()
    if(DEFINED _sahip_${b})
      list(APPEND eslesmeler "${_sahip_${b}}|${b}")
    endif()
  endforeach()
  if(hatalar)
    string(REPLACE ";" "" metin "${hatalar}")
    message(FATAL_ERROR "Baslik sahipligi belirsiz:\n${metin}")
  endif()

  # Bag agaci her yapilandirmada bastan kurulur: sahibi degisen ya da silinen
  # basligin eski bagi kalmaz.
  file(REMOVE_RECURSE ${baslik_koku})
  foreach(h IN LISTS kutuphaneler)
    file(MAKE_DIRECTORY ${baslik_koku}/${h})
  endforeach()
  foreach(e IN LISTS eslesmeler)
    string(REPLACE "|" ";" e "${e}")
    list(GET e 0 h)
    list(GET e 1 b)
    file(RELATIVE_PATH goreli ${kaynak_koku} ${b})
    cmake_path(GET goreli PARENT_PATH alt)
    file(MAKE_DIRECTORY ${baslik_koku}/${h}/${alt})
    file(CREATE_LINK ${b} ${baslik_koku}/${h}/${goreli} SYMBOLIC)
  endforeach()
  list(LENGTH eslesmeler n)
  message(STATUS "Baslik klasorleri: ${n} baslik sahiplerinin klasorune baglandi")
endfunction()
