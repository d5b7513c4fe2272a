# Katman denetimi: yapılandırmanın sonunda çağrılır; kural bozulursa
# yapılandırma FATAL_ERROR ile durur ve bozan hedefi, bağını ve bağ
# zincirini yazar.
#
#   tovalin_katman_denetle(
#     KOK <kaynak kökü>
#     ALT_KLASORLER <klasör> ...        pencere kitinin altındaki kitaplıklar
#                                       (ör. src/platform src/servisler ...)
#     UST_KLASORLER <klasör> ...        pencere kiti, ekranlar, program
#                                       (ör. src/arayuz src/ui src/core)
#     EKRANLAR <hedef> ...              ekran hedefleri (TOVALIN_EKRANLAR)
#     EKRAN_KLASORLERI <klasör> ...     klasördeki her kitaplık da ekrandır (src/ui)
#     YASAK_ARAYUZ <hedef> ...          alt katmanın hiçbir yoldan bağlanamayacağı
#                                       pencere kitaplıkları (Qt6::Widgets ...)
#     HAM_VERITABANI <hedef> ...        ekranların doğrudan bağlanamayacağı ham
#                                       SQLite katmanı (vt_baglanti, SQLite::SQLite3 ...)
#     IZINLI_EKRAN_BAGLARI <ekran=bag> ...  (b) kuralının geçici istisnaları)
#     KIT_KLASORLERI <klasör> ...       pencere kiti ve içe aktarma tetikleri
#                                       (ör. src/arayuz)
#     EKRAN_USTU <klasör> ...           kit klasörlerinde olup ekranların üstünde
#                                       duranlar (ana pencere: src/arayuz/ana_pencere)
#     PENCERE_BASLIKLARI <klasör> ...   alt katmana kapatılacak Qt modüllerinin
#                                       başlık klasörleri (ör. .../qt6/QtWidgets)
#
# Kurallar:
#  (a) Alt katmandaki bir kitaplık ne doğrudan ne dolaylı olarak (PUBLIC,
#      PRIVATE ya da INTERFACE, içe aktarılmış hedeflerin bağları dahil)
#      YASAK_ARAYUZ'daki bir hedefe ya da üst klasörlerde tanımlı bir hedefe
#      bağlanır. PRIVATE bağ da programa girer (durağan kitaplıkta programa
#      bağlanır, paylaşılanda çalışırken yüklenir).
#  (b) Bir ekran HAM_VERITABANI'ndaki bir hedefe doğrudan bağlanmaz; veriye
#      kayıt modülleri (kayit_merkezi, *_kayitlari) üzerinden ulaşır.
#  (c) Pencere kiti ve tetikler (KIT_KLASORLERI, EKRAN_USTU dışında) ne
#      doğrudan ne dolaylı olarak bir ekran hedefine (EKRAN_KLASORLERI'ndeki
#      bir hedef) bağlanır. Başlıklar yalnız sahiplerine bağlananlara açık
#      olduğundan (cmake/Tovalin.cmake) kit ve tetikler bir ekran başlığını
#      da derleyemez.
#  (d) Bağlar Qt Widgets'ı dışarıda bıraksa da Qt Core her hedefe Qt'nin
#      başlık kökünü verir: <QtWidgets/QMessageBox> bulunurdu. Alt katmandaki
#      her derlenen kitaplığın başlık yolunun başına, PENCERE_BASLIKLARI'ndaki
#      her başlığın aynı adlı bir gölgesi konur; gölge #error ile durur. Qt'nin
#      kendi başlıkları da birbirini <QtWidgets/...> diye çağırdığından başka
#      yoldan (tam yol, <QtPrintSupport/...>) gelen pencere başlığı da durur.

# Bağ listesindeki bir öğeyi hedef adına indirger; hedef olmayan (dosya yolu,
# bayrak) öğeler olduğu gibi kalır. $<LINK_ONLY:x> açılır; başka üretici
# ifadeleri (koşullu bağlar) denetlenemez, boş döner.
function(_tovalin_katman_ogesi OGE SONUC)
  set(o "${OGE}")
  if(o MATCHES "^\\$<LINK_ONLY:(.+)>$")
    set(o "${CMAKE_MATCH_1}")
  endif()
  if(o MATCHES "^\\$<" OR o STREQUAL "")
    set(${SONUC} "" PARENT_SCOPE)
    return()
  endif()
  if(TARGET "${o}")
    get_target_property(asil "${o}" ALIASED_TARGET)
    if(asil)
      set(o "${asil}")
    endif()
  endif()
  set(${SONUC} "${o}" PARENT_SCOPE)
endfunction()

# Hedefin doğrudan bağları (tekrarsız, hedef adına indirgenmiş).
function(_tovalin_katman_dogrudan HEDEF SONUC)
  set(liste)
  get_target_property(tur "${HEDEF}" TYPE)
  get_target_property(ice_aktarilmis "${HEDEF}" IMPORTED)
  set(ozellikler INTERFACE_LINK_LIBRARIES)
  if(NOT ice_aktarilmis AND NOT tur STREQUAL "INTERFACE_LIBRARY")
    list(APPEND ozellikler LINK_LIBRARIES)
  endif()
  foreach(oz IN LISTS ozellikler)
    get_target_property(baglar "${HEDEF}" ${oz})
    if(NOT baglar)
      continue()
    endif()
    foreach(b IN LISTS baglar)
      _tovalin_katman_ogesi("${b}" ad)
      if(NOT ad STREQUAL "")
        list(APPEND liste "${ad}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES liste)
  set(${SONUC} "${liste}" PARENT_SCOPE)
endfunction()

# Hedefin tanımlandığı klasör, kökten göreli ("src/servisler/guvenlik").
function(_tovalin_katman_klasoru HEDEF KOK SONUC)
  set(k "")
  if(TARGET "${HEDEF}")
    get_target_property(ice_aktarilmis "${HEDEF}" IMPORTED)
    if(NOT ice_aktarilmis)
      get_target_property(d "${HEDEF}" SOURCE_DIR)
      file(RELATIVE_PATH k "${KOK}" "${d}")
    endif()
  endif()
  set(${SONUC} "${k}" PARENT_SCOPE)
endfunction()

function(_tovalin_klasorde KLASOR KLASORLER SONUC)
  set(${SONUC} FALSE PARENT_SCOPE)
  foreach(u IN LISTS KLASORLER)
    if(KLASOR STREQUAL u OR KLASOR MATCHES "^${u}/")
      set(${SONUC} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Kökten başlayarak her klasörün hedefleri.
function(_tovalin_katman_hedefleri KLASOR SONUC)
  get_property(hedefler DIRECTORY "${KLASOR}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(altlar DIRECTORY "${KLASOR}" PROPERTY SUBDIRECTORIES)
  foreach(a IN LISTS altlar)
    _tovalin_katman_hedefleri("${a}" ek)
    list(APPEND hedefler ${ek})
  endforeach()
  set(${SONUC} "${hedefler}" PARENT_SCOPE)
endfunction()

# HEDEF'in bağ ağacında (genişlik öncelikli arama; her düğümün oraya getiren
# bağ zinciri tutulur) yasak hedefler: YASAK'taki bir hedef ya da (YASAK boş
# değilse) adı Qt Widgets olan içe aktarılmamış bir bağ ("yasak"), ya da
# KLASORLER'de tanımlı bir hedef ("klasor"). Sonuç aynı sırada dört liste:
# <SONUC>_HEDEF, <SONUC>_KLASOR, <SONUC>_ZINCIR, <SONUC>_TUR; bulunan hedefin
# altına inilmez.
function(_tovalin_katman_zinciri HEDEF KOK KLASORLER YASAK SONUC)
  set(bulunan_hedef)
  set(bulunan_klasor)
  set(bulunan_zincir)
  set(bulunan_tur)
  set(kuyruk "${HEDEF}")
  set(gorulen "${HEDEF}")
  set(zincirler "${HEDEF}")   # gorulen ile aynı sırada
  while(kuyruk)
    list(POP_FRONT kuyruk d)
    if(NOT TARGET "${d}")
      continue()
    endif()
    list(FIND gorulen "${d}" i)
    list(GET zincirler ${i} dz)
    _tovalin_katman_dogrudan("${d}" baglar)
    foreach(b IN LISTS baglar)
      if(b IN_LIST gorulen)
        continue()
      endif()
      set(bz "${dz} -> ${b}")
      list(APPEND gorulen "${b}")
      list(APPEND zincirler "${bz}")
      _tovalin_katman_klasoru("${b}" "${KOK}" bk)
      _tovalin_klasorde("${bk}" "${KLASORLER}" icinde)
      set(tur "")
      if(b IN_LIST YASAK OR (YASAK AND NOT TARGET "${b}" AND b MATCHES "Qt6?Widgets"))
        set(tur yasak)
      elseif(icinde)
        set(tur klasor)
      endif()
      if(tur)
        list(APPEND bulunan_hedef "${b}")
        if(bk STREQUAL "")
          set(bk "-")   # içe aktarılmış hedef: listede boş öğe kalmasın
        endif()
        list(APPEND bulunan_klasor "${bk}")
        list(APPEND bulunan_zincir "${bz}")
        list(APPEND bulunan_tur "${tur}")
      else()
        list(APPEND kuyruk "${b}")
      endif()
    endforeach()
  endwhile()
  foreach(ek HEDEF KLASOR ZINCIR TUR)
    string(TOLOWER "${ek}" kucuk)
    set(${SONUC}_${ek} "${bulunan_${kucuk}}" PARENT_SCOPE)
  endforeach()
endfunction()

# Pencere başlıklarının gölgeleri: <build>/katman_korumasi/pencere_yok altında,
# PENCERE_BASLIKLARI'ndaki her klasörün her dosyası için aynı yolda (ör.
# QtWidgets/QMessageBox) yalnız #error taşıyan bir dosya. Bir kez kurulur;
# içeriği değişmeyen gölge yeniden yazılmaz.
function(_tovalin_pencere_golgeleri KLASORLER SONUC)
  set(kok "${CMAKE_BINARY_DIR}/katman_korumasi/pencere_yok")
  get_property(kuruldu GLOBAL PROPERTY _TOVALIN_PENCERE_GOLGELERI_KURULDU)
  if(NOT kuruldu)
    foreach(k IN LISTS KLASORLER)
      cmake_path(GET k FILENAME modul)
      file(GLOB basliklar LIST_DIRECTORIES false "${k}/*")
      foreach(b IN LISTS basliklar)
        cmake_path(GET b FILENAME ad)
        file(CONFIGURE OUTPUT "${kok}/${modul}/${ad}" CONTENT
"// Katman korumasi (cmake/TovalinKatman.cmake): bu kitaplik pencere kitinin altindadir.
#error \"Katman kurali: pencere kitinin altindaki kitapliklar (src/platform, src/servisler, src/veritabani, src/modeller) pencere basligi (${modul}/${ad}) kullanamaz; sonucunu dondurur, ekran ya da pencere kiti gosterir.\"
" @ONLY)
      endforeach()
    endforeach()
    set_property(GLOBAL PROPERTY _TOVALIN_PENCERE_GOLGELERI_KURULDU TRUE)
  endif()
  set(${SONUC} "${kok}" PARENT_SCOPE)
endfunction()

function(tovalin_katman_denetle)
  cmake_parse_arguments(D "" "KOK"
    "ALT_KLASORLER;UST_KLASORLER;EKRANLAR;EKRAN_KLASORLERI;YASAK_ARAYUZ;HAM_VERITABANI;IZINLI_EKRAN_BAGLARI;KIT_KLASORLERI;EKRAN_USTU;PENCERE_BASLIKLARI"
    ${ARGN})
  if(NOT D_KOK)
    set(D_KOK "${CMAKE_SOURCE_DIR}")
  endif()
  # İçe aktarılmış hedeflerin asıl adları da yasaktır (Qt::Widgets -> Qt6::Widgets).
  set(yasak)
  foreach(y IN LISTS D_YASAK_ARAYUZ)
    _tovalin_katman_ogesi("${y}" ad)
    list(APPEND yasak "${y}" "${ad}")
  endforeach()
  set(ham)
  foreach(y IN LISTS D_HAM_VERITABANI)
    _tovalin_katman_ogesi("${y}" ad)
    list(APPEND ham "${y}" "${ad}")
  endforeach()

  _tovalin_katman_hedefleri("${D_KOK}" tum)
  set(hatalar)

  foreach(h IN LISTS tum)
    get_target_property(tur "${h}" TYPE)
    if(NOT tur MATCHES "^(SHARED|STATIC|MODULE|OBJECT|INTERFACE)_LIBRARY$")
      continue()
    endif()
    _tovalin_katman_klasoru("${h}" "${D_KOK}" klasor)

    # (a) Alt katman pencere kitaplığına, kite ya da ekrana bağlanmaz.
    _tovalin_klasorde("${klasor}" "${D_ALT_KLASORLER}" alt_mi)
    if(alt_mi)
      _tovalin_katman_zinciri("${h}" "${D_KOK}" "${D_UST_KLASORLER}" "${yasak}" z)
      foreach(b bk bz tur_b IN ZIP_LISTS z_HEDEF z_KLASOR z_ZINCIR z_TUR)
        if(tur_b STREQUAL "yasak")
          set(neden "pencere kitapligi")
        else()
          set(neden "pencere kiti / ekran hedefi (${bk})")
        endif()
        list(APPEND hatalar
          "  '${h}' (${klasor}) pencere kitinin altindadir, ${neden} '${b}' hedefine baglanamaz.\n    Bag zinciri: ${bz}\n")
      endforeach()
    endif()

    # (c) Pencere kiti ve tetikler hiçbir yoldan bir ekrana bağlanmaz.
    _tovalin_klasorde("${klasor}" "${D_KIT_KLASORLERI}" kit_mi)
    _tovalin_klasorde("${klasor}" "${D_EKRAN_USTU}" ekran_ustu_mu)
    if(kit_mi AND NOT ekran_ustu_mu)
      _tovalin_katman_zinciri("${h}" "${D_KOK}" "${D_EKRAN_KLASORLERI}" "" z)
      foreach(b bk bz IN ZIP_LISTS z_HEDEF z_KLASOR z_ZINCIR)
        list(APPEND hatalar
          "  '${h}' (${klasor}) pencere kiti / ice aktarma tetigidir, ekran hedefi '${b}' (${bk}) hedefine baglanamaz, ekrana onun sundugu arayuzle ulasir.\n    Bag zinciri: ${bz}\n")
      endforeach()
    endif()

    # (d) Alt katmanın derlenen kitaplıkları pencere başlıklarını derleyemez.
    if(alt_mi AND D_PENCERE_BASLIKLARI AND NOT tur STREQUAL "INTERFACE_LIBRARY")
      _tovalin_pencere_golgeleri("${D_PENCERE_BASLIKLARI}" golge_koku)
      target_include_directories("${h}" BEFORE PRIVATE "${golge_koku}")
    endif()

    # (b) Ekranlar ham SQLite katmanına doğrudan bağlanmaz.
    _tovalin_klasorde("${klasor}" "${D_EKRAN_KLASORLERI}" ekran_klasoru)
    if(h IN_LIST D_EKRANLAR OR ekran_klasoru)
      _tovalin_katman_dogrudan("${h}" baglar)
      foreach(b IN LISTS baglar)
        if(b IN_LIST ham AND NOT "${h}=${b}" IN_LIST D_IZINLI_EKRAN_BAGLARI)
          list(APPEND hatalar
            "  Ekran '${h}' (${klasor}) ham veritabani katmani '${b}' hedefine dogrudan baglanamaz, veriye kayit modulleri (kayit_merkezi, *_kayitlari) uzerinden ulasir.\n")
        endif()
      endforeach()
    endif()
  endforeach()

  if(hatalar)
    string(REPLACE ";" "" metin "${hatalar}")
    message(FATAL_ERROR "Katman denetimi basarisiz:\n${metin}")
  endif()
  list(LENGTH tum n)
  message(STATUS "Katman denetimi: ${n} hedef denetlendi, kural bozulmadi")
endfunction()
