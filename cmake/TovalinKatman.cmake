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
#
# Kurallar:
#  (a) Alt katmandaki bir kitaplık ne doğrudan ne dolaylı olarak (PUBLIC,
#      PRIVATE ya da INTERFACE, içe aktarılmış hedeflerin bağları dahil)
#      YASAK_ARAYUZ'daki bir hedefe ya da üst klasörlerde tanımlı bir hedefe
#      bağlanır. PRIVATE bağ da programa girer (durağan kitaplıkta programa
#      bağlanır, paylaşılanda çalışırken yüklenir).
#  (b) Bir ekran HAM_VERITABANI'ndaki bir hedefe doğrudan bağlanmaz; veriye
#      kayıt modülleri (kayit_merkezi, *_kayitlari) üzerinden ulaşır.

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

function(tovalin_katman_denetle)
  cmake_parse_arguments(D "" "KOK"
    "ALT_KLASORLER;UST_KLASORLER;EKRANLAR;EKRAN_KLASORLERI;YASAK_ARAYUZ;HAM_VERITABANI;IZINLI_EKRAN_BAGLARI" ${ARGN})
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

    # (a) Alt katman: bağ ağacında genişlik öncelikli arama; her düğümün
    # oraya getiren zinciri tutulur.
    _tovalin_klasorde("${klasor}" "${D_ALT_KLASORLER}" alt_mi)
    if(alt_mi)
      set(kuyruk "${h}")
      set(gorulen "${h}")
      set(zincirler "${h}")   # gorulen ile aynı sırada: oraya getiren bağ zinciri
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
          _tovalin_katman_klasoru("${b}" "${D_KOK}" bk)
          _tovalin_klasorde("${bk}" "${D_UST_KLASORLER}" ust_mu)
          set(neden "")
          if(b IN_LIST yasak)
            set(neden "pencere kitapligi")
          elseif(ust_mu)
            set(neden "pencere kiti / ekran hedefi (${bk})")
          elseif(NOT TARGET "${b}" AND b MATCHES "Qt6?Widgets")
            set(neden "pencere kitapligi")
          endif()
          if(neden)
            list(APPEND hatalar
              "  '${h}' (${klasor}) pencere kitinin altindadir, ${neden} '${b}' hedefine baglanamaz.\n    Bag zinciri: ${bz}\n")
          else()
            list(APPEND kuyruk "${b}")
          endif()
        endforeach()
      endwhile()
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
