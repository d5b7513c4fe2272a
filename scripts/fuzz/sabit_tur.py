#!/usr/bin/python3
"""Bulanık testin sabit turunun girdilerini kurar ve çalıştırır (scripts/fuzz/sabit.sh çağırır).

    sabit_tur.py --programlar <klasör> --calisma <klasör> --zaman-asimi <s> --islemci-siniri <s>
                 --duvar-siniri <s> --is <n>
                 --hedef <ad> <en uzun> <adet> <süreç başına girdi> <sözlük ya da -> [--hedef ...]

Bir hedefin girdileri, bu sırayla:
  1. regresyon kümesi: fuzz/regresyon/<ad>/ (ad sırasıyla; depodaki dosyalar olduğu gibi),
  2. tohumlar: <çalışma>/<ad>/tohum/ (ad sırasıyla; sabit.sh yazar),
  3. değişmiş girdiler: her tohumdan <adet> tane; tohumu olmayan hedefte <adet> rastgele girdi.
Değiştirici kapsama bilgisine bakmaz: her tohumun kendi sabit tohumlu üreteci
(random.Random; tohumu hedefin adı, tohumun adı ve içeriğinin özeti) bit ve bayt
çevirir, ilginç tamsayılar yazar, parça siler, çoğaltır, başka bir tohumla
birleştirir, hedefin sözlüğünden sözcük ekler, metindeki sayıları uç değerlerle
değiştirir. Aynı commit'te girdiler her çalışmada bayt bayt aynıdır.

Aynı içerikli girdiler bir kez (ilk yerinde) çalışır. Hedefin n girdisi
p = tavan(n / <süreç başına girdi>) sürece sırayla dağıtılır (i. girdi i mod p.
sürece; ilk girdi ilk sürecin ilkidir); süreçlerin sayısı ve her birinin
girdileri makineye bağlı değildir, yalnız aynı anda kaçının çalıştığı (--is).
Her süreç girdilerini libFuzzer'a dosya listesi olarak alır: her dosya bir kez
ve bütünüyle çalışır (klasör verilseydi libFuzzer girdileri -max_len'e göre
kısaltır, kapsamaya göre seçer ve değiştirirdi). Bir girdi bulgu verince süreç
durur; bulgu kaydedilir ve süreç kalan girdilerle yeniden başlar: bulgu olsa da
aynı girdiler çalışır.

Her sürecin sınırları: işlemci zamanı (RLIMIT_CPU, --islemci-siniri saniye;
aşan süreç SIGXCPU ile durur), girdi başına libFuzzer'ın zaman aşımı
(--zaman-asimi) ve bütün süreç için duvar saati emniyeti (--duvar-siniri;
aşan süreç ve alt süreçleri öldürülür; uyuyan ya da kilitlenen, işlemci
harcamayan bir takılmayı da yakalar). Sınırlar sağlam bir sürecin yüklü
makinede harcadığının çok üstündedir. Sınırı aşan süreç bulgudur: o sırada
çalışan girdi adıyla yazılır; girdiye bağlanamıyorsa (hedef kurulurken ya da
çıkışta takıldı) sürecin girdileri yazılır (ilkleri ve hepsinin listesinin
dosyası).

Önce her hedefin girdi sayısı ve özeti (girdi içeriklerinin sha256'larının
sıralı listesinin sha256'sı) yazılır, sonra süreler ve bulgular. Bulgu varsa
çıkış kodu 1'dir ve her bulgunun girdisi ve günlüğü adıyla yazılır.
"""
import argparse
import concurrent.futures
import hashlib
import math
import os
import random
import re
import signal
import subprocess
import sys
import threading
import time

ILGINC_BAYTLAR = bytes([0x00, 0x01, 0x7F, 0x80, 0xFF, 0x09, 0x0A, 0x0D, 0x20, 0x22, 0x25, 0x28, 0x29, 0x2F, 0x3C,
                        0x3E, 0x5B, 0x5C, 0x5D, 0x7B, 0x7D])
ILGINC_TAMSAYILAR = [0, 1, 2, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF, 0x10000, 0x7FFFFFFF,
                     0x80000000, 0xFFFFFFFE, 0xFFFFFFFF, 2**63 - 1, 2**63, 2**64 - 1]
ILGINC_SAYILAR = [b"0", b"-0", b"1", b"-1", b"2", b"255", b"256", b"65535", b"65536", b"2147483647",
                  b"2147483648", b"-2147483649", b"4294967295", b"4294967296", b"9223372036854775807",
                  b"9223372036854775808", b"-9223372036854775809", b"18446744073709551616", b"1" + b"0" * 40,
                  b"0." + b"0" * 40 + b"1", b"1e309", b"-1e-320", b"NaN", b"0.5", b"-0.0", b"007"]
SAYI = re.compile(rb"-?[0-9]+(?:\.[0-9]*)?")
PARCA_BOYLARI = (1, 4, 16, 64, 512, 4096)
# Aritmetikle değiştirilen sayının en çok basamağı: daha uzun sayılar (float'a
# sığmayan, 309'dan çok basamaklı) ilk bu kadar basamaklarıyla hesaplanır.
# Python'un tamsayı-metin çevirme sınırı (4300 basamak) sonuçta da aşılmaz.
EN_UZUN_SAYI = 4000


def sozluk_oku(yol):
    """libFuzzer sözlüğünün sözcükleri: [ad=]"değer" satırları; \\\\, \\" ve \\xAB kaçışları."""
    sozcukler = []
    with open(yol, "rb") as f:
        for satir in f.read().splitlines():
            satir = satir.strip()
            if not satir or satir.startswith(b"#"):
                continue
            metin = satir[satir.index(b'"') + 1:satir.rindex(b'"')]
            deger, i = bytearray(), 0
            while i < len(metin):
                if metin[i:i + 1] == b"\\" and metin[i + 1:i + 2] == b"x":
                    deger.append(int(metin[i + 2:i + 4], 16))
                    i += 4
                elif metin[i:i + 1] == b"\\":
                    deger += metin[i + 1:i + 2]
                    i += 2
                else:
                    deger += metin[i:i + 1]
                    i += 1
            sozcukler.append(bytes(deger))
    return sozcukler


def sayi_turevleri(metin):
    """SAYI ile eşleşen metnin (tamsayı kısmı n) aritmetik türevleri: n+1, n-1, -n, 2n, n//2, 1000n.

    float'a sığan sayıda n = int(float(metin)) (kesirli ve uzun sayılar yuvarlanır); sığmayanda
    (inf) n ilk EN_UZUN_SAYI basamaktan kurulur. Her eşleşme için sonlu bir tamsayı çıkar.
    """
    f = float(metin)
    if math.isfinite(f):
        n = int(f)
    else:
        isaret = b"-" if metin.startswith(b"-") else b""
        n = int(isaret + metin.lstrip(b"-").partition(b".")[0][:EN_UZUN_SAYI])
    return (n + 1, n - 1, -n, 2 * n, n // 2, n * 1000)


class Degistirici:
    """Bir tohumun değişmiş girdileri; her değişim üretecin sırasıyla belirlenir."""

    def __init__(self, rastgele, sozluk, ortaklar):
        self.r = rastgele
        self.sozluk = sozluk
        self.ortaklar = ortaklar   # birleştirmenin öteki tohumları (sıralı)

    def _yer(self, v, bos_olabilir=False):
        return self.r.randrange(len(v) + 1) if bos_olabilir or not v else self.r.randrange(len(v))

    def _boy(self, en_cok):
        return 1 + self.r.randrange(max(1, min(en_cok, self.r.choice(PARCA_BOYLARI))))

    def bit_cevir(self, v):
        if v:
            v[self._yer(v)] ^= 1 << self.r.randrange(8)

    def bayt_yaz(self, v):
        if v:
            v[self._yer(v)] = self.r.choice(ILGINC_BAYTLAR) if self.r.random() < 0.5 else self.r.randrange(256)

    def tamsayi_yaz(self, v):
        genislik = self.r.choice((1, 2, 4, 8))
        if len(v) < genislik:
            return
        deger = self.r.choice(ILGINC_TAMSAYILAR) + self.r.choice((0, 0, 1, -1))
        bayt = (deger % (1 << (8 * genislik))).to_bytes(genislik, self.r.choice(("little", "big")))
        i = self.r.randrange(len(v) - genislik + 1)
        v[i:i + genislik] = bayt

    def parca_sil(self, v):
        if v:
            i = self._yer(v)
            del v[i:i + self._boy(len(v) - i)]

    def parca_cogalt(self, v):
        if v:
            i = self._yer(v)
            parca = v[i:i + self._boy(len(v) - i)]
            j = self._yer(v, True)
            v[j:j] = parca * self.r.choice((1, 1, 2, 8))

    def bayt_ekle(self, v):
        j = self._yer(v, True)
        v[j:j] = self.r.randbytes(self._boy(16))

    def kes(self, v):
        if v:
            del v[self._yer(v):]

    def birlestir(self, v):
        if self.ortaklar:
            diger = self.r.choice(self.ortaklar)
            v[self._yer(v, True):] = diger[self.r.randrange(len(diger) + 1):]

    def sozcuk_ekle(self, v):
        if self.sozluk:
            sozcuk = self.r.choice(self.sozluk)
            j = self._yer(v, True)
            if self.r.random() < 0.5:
                v[j:j] = sozcuk
            else:
                v[j:j + len(sozcuk)] = sozcuk

    def sayi_degistir(self, v):
        sayilar = list(SAYI.finditer(v))
        if not sayilar:
            return
        m = self.r.choice(sayilar)
        if self.r.random() < 0.7:
            yeni = self.r.choice(ILGINC_SAYILAR)
        else:
            yeni = str(self.r.choice(sayi_turevleri(m.group()))).encode()
        v[m.start():m.end()] = yeni

    ISLEMLER = (bit_cevir, bayt_yaz, tamsayi_yaz, parca_sil, parca_cogalt, bayt_ekle, kes, birlestir, sozcuk_ekle,
                sayi_degistir, sayi_degistir)

    def degistir(self, tohum, en_uzun):
        v = bytearray(tohum)
        for _ in range(self.r.choice((1, 1, 2, 2, 3, 4, 6, 8))):
            self.r.choice(self.ISLEMLER)(self, v)
        return bytes(v[:en_uzun])


def ozet(veri):
    return hashlib.sha256(veri).hexdigest()


def dosya_oku(yol):
    with open(yol, "rb") as f:
        return f.read()


def sirali_dosyalar(klasor):
    if not os.path.isdir(klasor):
        return []
    return [os.path.join(klasor, ad) for ad in sorted(os.listdir(klasor))
            if os.path.isfile(os.path.join(klasor, ad))]


def degisenler(hedef, tohumlar, icerikler, sozluk):
    """(ad, içerik) çiftleri: her tohumdan hedef["adet"] değişmiş girdi; tohum yoksa rastgele girdiler."""
    ad = hedef["ad"]
    for tohum, icerik in zip(tohumlar, icerikler):
        adi = os.path.basename(tohum)
        d = Degistirici(random.Random(f"{ad}\n{adi}\n{ozet(icerik)}"), sozluk, icerikler)
        for k in range(hedef["adet"]):
            yield f"{adi}~{k:04d}", d.degistir(icerik, hedef["en_uzun"])
    if not tohumlar:
        r = random.Random(f"{ad}\nrastgele")
        d = Degistirici(r, sozluk, [])
        for k in range(hedef["adet"]):
            taban = r.randbytes(r.choice((0, 1, 2, 3, 4, 8, 16, 32, 64, 128, 256, 1024, 4096, 16384)))
            yield f"rastgele~{k:05d}", d.degistir(taban, hedef["en_uzun"])


def girdileri_kur(hedef, kok, calisma):
    """Hedefin girdileri (yollar, çalışma sırasıyla; değişmiş girdiler <çalışma>/<ad>/degisen/'e yazılır) ve sayıları."""
    ad = hedef["ad"]
    regresyon = sirali_dosyalar(os.path.join(kok, "fuzz", "regresyon", ad))
    tohumlar = sirali_dosyalar(os.path.join(calisma, ad, "tohum"))
    sozluk = sozluk_oku(os.path.join(kok, hedef["sozluk"])) if hedef["sozluk"] != "-" else []
    icerikler = [dosya_oku(t) for t in tohumlar]
    klasor = os.path.join(calisma, ad, "degisen")
    os.makedirs(klasor)

    yollar, gorulen = [], set()

    def ekle(yol, veri, yaz):
        o = ozet(veri)
        if o in gorulen:
            return
        gorulen.add(o)
        yollar.append(yol)
        if yaz:
            with open(yol, "wb") as f:
                f.write(veri)

    for yol in regresyon:
        ekle(yol, dosya_oku(yol), False)
    for yol, icerik in zip(tohumlar, icerikler):
        ekle(yol, icerik, False)
    adet = 0
    for adi, veri in degisenler(hedef, tohumlar, icerikler, sozluk):
        ekle(os.path.join(klasor, adi), veri, True)
        adet += 1
    sayilar = {"regresyon": len(regresyon), "tohum": len(tohumlar), "degisen": adet,
               "tekrar": len(regresyon) + len(tohumlar) + adet - len(yollar),
               "ozet": ozet("\n".join(sorted(gorulen)).encode())}
    return yollar, sayilar


class Surec:
    """Bir hedefin bir süreci: girdilerini sırayla çalıştırır, bulguda kalanlarla yeniden başlar."""

    def __init__(self, hedef, sira, girdiler, programlar, calisma, sinirlar):
        self.hedef, self.sira, self.girdiler = hedef, sira, girdiler
        self.program = os.path.abspath(os.path.join(programlar, hedef))
        self.klasor = os.path.join(calisma, hedef, f"surec_{sira}")
        self.zaman_asimi, self.islemci_siniri, self.duvar_siniri = sinirlar
        self.calisan = 0
        self.sureler = []          # (ms, girdi)
        self.bulgular = []         # (girdi ya da girdiye bağlanamayanda sürecin girdileri, neden, günlük)
        self.saniye = 0.0
        self.islemci = 0.0         # sürecin işlemci zamanı (s)

    def calistir(self):
        os.makedirs(os.path.join(self.klasor, "gecici"))
        os.makedirs(os.path.join(self.klasor, "ev"))
        os.makedirs(os.path.join(self.klasor, "xdg"), mode=0o700)
        ortam = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_HASH_SEED="0",
                     TMPDIR=os.path.join(self.klasor, "gecici"), HOME=os.path.join(self.klasor, "ev"),
                     XDG_RUNTIME_DIR=os.path.join(self.klasor, "xdg"))
        baslangic = time.monotonic()
        kalan, deneme = list(self.girdiler), 0
        while kalan:
            gunluk = os.path.join(self.klasor, f"gunluk_{deneme}.txt")
            liste = os.path.join(self.klasor, f"girdiler_{deneme}.txt")
            with open(liste, "w", encoding="utf-8") as f:
                f.write("".join(g + "\n" for g in kalan))
            # libFuzzer stderr'e yazar; hedefin kendi çıktısı satırlarına karışmasın diye ayrı dosyada.
            with open(gunluk, "wb") as g, open(os.path.join(self.klasor, f"cikti_{deneme}.txt"), "wb") as c:
                # prlimit: işlemci zamanı sınırı (yumuşak sınırda SIGXCPU, 10 s sonra SIGKILL) ve
                # çekirdek dökümü yok; program exec ile aynı süreçte çalışır. Kendi süreç
                # grubunda: duvar saati emniyeti alt süreçleriyle birlikte öldürür.
                p = subprocess.Popen(
                    ["prlimit", f"--cpu={self.islemci_siniri}:{self.islemci_siniri + 10}", "--core=0", "--",
                     self.program, f"-timeout={self.zaman_asimi}", "-rss_limit_mb=2048",
                     f"-artifact_prefix={self.klasor}/", *kalan],
                    cwd=self.klasor, env=ortam, stdin=subprocess.DEVNULL, stdout=c, stderr=g,
                    start_new_session=True)
                durum, kaynak, duvar_asildi = self._bekle(p.pid)
                p.returncode = kod = os.waitstatus_to_exitcode(durum)
                islemci = kaynak.ru_utime + kaynak.ru_stime
                self.islemci += islemci
            son, biten = None, set()
            with open(gunluk, "rb") as g:
                for satir in g.read().decode("utf-8", "replace").splitlines():
                    if satir.startswith("Running: "):
                        son = satir[len("Running: "):]
                    elif m := re.fullmatch(r"Executed (.*) in (\d+) ms", satir):
                        biten.add(m.group(1))
                        self.sureler.append((int(m.group(2)), m.group(1)))
            self.calisan += len(biten)
            if kod == 0 and len(biten) == len(kalan) and not duvar_asildi:
                break
            sebep = self._sinir_nedeni(kod, duvar_asildi, islemci) or neden(gunluk)
            if son is None or son in biten:
                # Girdiye bağlanamayan bulgu (hedef kurulurken ya da çıkışta): sürecin girdileri
                # adlandırılır; kalanlar çalışmaz.
                self.bulgular.append((kalan, sebep, gunluk))
                break
            self.bulgular.append((son, sebep, gunluk))
            self.calisan += 1
            kalan = kalan[kalan.index(son) + 1:]
            deneme += 1
        self.saniye = time.monotonic() - baslangic
        return self

    def _bekle(self, pid):
        """Süreci bekler; duvar saati sınırında süreç grubunu öldürür. (durum, kaynak, sınır aşıldı mı)"""
        kilit, bitti, asildi = threading.Lock(), [False], [False]

        def oldur():
            with kilit:
                if not bitti[0]:
                    asildi[0] = True
                    try:
                        os.killpg(pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass

        bekci = threading.Timer(self.duvar_siniri, oldur)
        bekci.daemon = True
        bekci.start()
        # Süreç bitene kadar beklenir ama toplanmaz: numarası (ve grubu) bekçi susana dek başkasına geçmez.
        os.waitid(os.P_PID, pid, os.WEXITED | os.WNOWAIT)
        with kilit:
            bitti[0] = True
        bekci.cancel()
        # Süreç bitti (henüz toplanmadı, grup numarası hâlâ onundur); grubunda kalan alt
        # süreçler (ör. takılan bir yardımcı) de durdurulur.
        try:
            os.killpg(pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        _, durum, kaynak = os.wait4(pid, 0)
        return durum, kaynak, asildi[0]

    def _sinir_nedeni(self, kod, duvar_asildi, islemci):
        if duvar_asildi:
            return f"süreç duvar saati emniyet sınırını ({self.duvar_siniri} s) aştı: takıldı, öldürüldü"
        # SIGXCPU yumuşak sınırda gelir; SIGKILL sınırdan 10 s sonra (SIGXCPU'yu yakalayan hedefe).
        if kod == -signal.SIGXCPU or (kod == -signal.SIGKILL and islemci >= self.islemci_siniri):
            return f"süreç işlemci zamanı sınırını ({self.islemci_siniri} s) aştı"
        return None


def neden(gunluk):
    with open(gunluk, "rb") as g:
        for satir in g.read().decode("utf-8", "replace").splitlines():
            if re.search(r"ERROR: |runtime error|==ERROR|deadly signal|out-of-memory", satir):
                return satir.strip()[:200]
    return "çıkış kodu sıfır değil"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--programlar", required=True)
    ap.add_argument("--calisma", required=True)
    ap.add_argument("--zaman-asimi", type=int, required=True)
    ap.add_argument("--islemci-siniri", type=int, required=True)
    ap.add_argument("--duvar-siniri", type=int, required=True)
    ap.add_argument("--is", dest="is_sayisi", type=int, required=True)
    ap.add_argument("--hedef", nargs=5, action="append", required=True,
                    metavar=("AD", "EN_UZUN", "ADET", "SUREC_GIRDISI", "SOZLUK"))
    a = ap.parse_args()
    kok = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    hedefler = [{"ad": h[0], "en_uzun": int(h[1]), "adet": int(h[2]), "surec_girdisi": int(h[3]),
                 "sozluk": h[4]}
                for h in a.hedef]

    baslangic = time.monotonic()
    # Hedeflerin girdileri ayrı süreçlerde, aynı anda kurulur (her biri kendi üreteciyle).
    with concurrent.futures.ProcessPoolExecutor(max_workers=a.is_sayisi) as havuz:
        kurulanlar = list(havuz.map(girdileri_kur, hedefler, [kok] * len(hedefler), [a.calisma] * len(hedefler)))
    surecler, toplam = [], 0
    for h, (yollar, s) in zip(hedefler, kurulanlar):
        toplam += len(yollar)
        h["girdi"] = len(yollar)
        print(f"== {h['ad']}: {len(yollar)} girdi (regresyon {s['regresyon']}, tohum {s['tohum']}, "
              f"değişmiş {s['degisen']}; aynı içerikli {s['tekrar']} girdi çıkarıldı), özet {s['ozet']}",
              flush=True)
        p = -(-len(yollar) // h["surec_girdisi"])
        sinirlar = (a.zaman_asimi, a.islemci_siniri, a.duvar_siniri)
        surecler += [Surec(h["ad"], i, yollar[i::p], a.programlar, a.calisma, sinirlar) for i in range(p)]
    print(f"== {len(hedefler)} hedef, {toplam} girdi ({time.monotonic() - baslangic:.0f} s'de kuruldu), "
          f"{len(surecler)} süreç (aynı anda {a.is_sayisi}); süreç başına işlemci zamanı sınırı "
          f"{a.islemci_siniri} s, emniyet: girdi başına {a.zaman_asimi} s, süreç başına {a.duvar_siniri} s "
          f"(duvar saati)", flush=True)
    baslangic = time.monotonic()

    # Süreçler kısadır (hedef başına ayarlı): çekirdek sayısı ne olursa olsun iş dengeli dağılır.
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.is_sayisi) as havuz:
        list(havuz.map(Surec.calistir, surecler))

    bulgu = bulgulu_hedef = 0
    for h in hedefler:
        bunlar = [s for s in surecler if s.hedef == h["ad"]]
        bulgulu_hedef += any(s.bulgular for s in bunlar)
        calisan = sum(s.calisan for s in bunlar)
        sureler = sorted((t for s in bunlar for t in s.sureler), reverse=True)
        en_yavas = f", en yavaş girdi {sureler[0][0] / 1000:.2f} s ({os.path.basename(sureler[0][1])})" if sureler else ""
        print(f"{h['ad']}: {calisan}/{h['girdi']} girdi çalıştı, "
              f"{len(bunlar)} süreç, en uzunu {max((s.saniye for s in bunlar), default=0):.0f} s, "
              f"işlemci {sum(s.islemci for s in bunlar):.0f} s{en_yavas}")
        for s in bunlar:
            for girdi, sebep, gunluk in s.bulgular:
                bulgu += 1
                if isinstance(girdi, list):
                    liste = os.path.join(os.path.dirname(gunluk),
                                         os.path.basename(gunluk).replace("gunluk_", "girdiler_"))
                    ilkler = "".join(f"\n    {g}" for g in girdi[:3])
                    print(f"BULGU: {h['ad']}: süreç {s.sira}, girdiye bağlanamadı (hedef kurulurken ya da çıkışta); "
                          f"sürecin {len(girdi)} girdisi:{ilkler}" + (f"\n    ... ({len(girdi) - 3} girdi daha)"
                                                                  if len(girdi) > 3 else "") +
                          f"\n  girdilerin listesi: {liste}\n  {sebep}\n  günlük: {gunluk}")
                else:
                    print(f"BULGU: {h['ad']}: {girdi}\n  {sebep}\n  günlük: {gunluk}")
    print(f"sabit tur: {toplam} girdi, {bulgu} bulgu ({time.monotonic() - baslangic:.0f} s)")
    print(f"fuzz: {len(hedefler) - bulgulu_hedef} passed, {bulgulu_hedef} failed")
    return 1 if bulgu else 0


if __name__ == "__main__":
    sys.exit(main())
