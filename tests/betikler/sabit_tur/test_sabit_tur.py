#!/usr/bin/python3
"""sabit_tur.py'nin değiştiricisi ve süreç sınırları.

    test_sabit_tur.py <scripts/fuzz/sabit_tur.py>
"""
import importlib.util
import os
import random
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

BETIK = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None


def betigi_yukle():
    tanim = importlib.util.spec_from_file_location("sabit_tur", BETIK)
    modul = importlib.util.module_from_spec(tanim)
    tanim.loader.exec_module(modul)
    return modul


st = betigi_yukle()

# Sayıların değiştirildiği yol: float'a sığmayan (310+ basamak), Python'un
# metin-tamsayı sınırını (4300 basamak) aşan, kesirli, işaretli sayılar.
UZUN_SAYILAR = [b"1" * 310, b"9" * 309, b"-" + b"7" * 400, b"3" * 5000, b"-" + b"8" * 20000 + b".5",
                b"1." + b"0" * 400 + b"1", b"0" * 6000, b"12.", b"-0"]


class Degistirici(unittest.TestCase):
    def test_her_sayinin_turevleri_sonlu_tamsayidir(self):
        for s in UZUN_SAYILAR:
            with self.subTest(boy=len(s), bas=s[:8]):
                self.assertTrue(st.SAYI.fullmatch(s))
                turevler = st.sayi_turevleri(s)
                self.assertEqual(len(turevler), 6)
                for t in turevler:
                    self.assertIsInstance(t, int)
                    str(t).encode()   # metne çevrilebilir (tamsayı-metin sınırı aşılmaz)

    def test_float_a_sigan_sayilar_eskisi_gibi(self):
        # Değişmiş girdiler (ve özetleri) sığan sayılarda aynı kalır.
        for s in (b"0", b"-1", b"2.5", b"123456789012345678901234567890", b"9" * 308):
            n = int(float(s))
            self.assertEqual(st.sayi_turevleri(s), (n + 1, n - 1, -n, 2 * n, n // 2, n * 1000))

    def test_uzun_sayili_tohumlarin_degismis_girdileri_uretilir_ve_her_calismada_ayni(self):
        tohumlar = [b"<< /W [ " + s + b" " + s + b" ] /N " + s + b" >>" for s in UZUN_SAYILAR]
        tohumlar.append(b" ".join(UZUN_SAYILAR))
        with tempfile.TemporaryDirectory() as k:
            yollar = []
            for i, t in enumerate(tohumlar):
                yollar.append(os.path.join(k, f"t{i}"))
                with open(yollar[-1], "wb") as f:
                    f.write(t)
            hedef = {"ad": "deneme", "en_uzun": 131072, "adet": 400}
            bir = list(st.degisenler(hedef, yollar, tohumlar, [b"obj", b"endobj"]))
            iki = list(st.degisenler(hedef, yollar, tohumlar, [b"obj", b"endobj"]))
        self.assertEqual(len(bir), 400 * len(tohumlar))
        self.assertEqual(bir, iki)
        # Aritmetik yol uzun sayılarda gerçekten çalıştı: 1000n'in sonundaki "000".
        self.assertTrue(any(re.search(rb"[1-9]{300,}000", v) for _, v in bir))

    def test_sayi_degistir_aritmetik_yolu_her_uzun_sayida(self):
        class HepAritmetik(random.Random):
            def random(self):
                return 0.99   # ilginç sayı yerine aritmetik
        for s in UZUN_SAYILAR:
            for tohum in range(6):
                d = st.Degistirici(HepAritmetik(tohum), [], [])
                v = bytearray(b"a " + s + b" b")
                d.sayi_degistir(v)
                self.assertTrue(v.startswith(b"a ") and v.endswith(b" b"))


# libFuzzer gibi konuşan sahte hedef: her girdi dosyası için "Running: <yol>"
# ve "Executed <yol> in 0 ms" yazar. Adına göre takılır: kurulurken ya da bir
# girdide işlemci harcayarak, çıkışta uyuyarak. Çıkışta takılan bütün
# satırlarını tek bir yazmayla yazar: durdurulduğu an ne olursa olsun ya
# hiçbiri ya hepsi yazılmıştır (bulgu iki durumda da girdiye bağlanamaz).
SAHTE_HEDEF = r'''#!/usr/bin/python3
import os, sys, time
ad = os.path.basename(sys.argv[0])
girdiler = [a for a in sys.argv[1:] if not a.startswith("-")]
if ad == "kurulusta_takilan":
    while True:
        pass
if ad == "cikista_takilan":
    os.write(2, "".join("Running: %s\nExecuted %s in 0 ms\n" % (g, g) for g in girdiler).encode())
    time.sleep(10 ** 6)
for g in girdiler:
    print("Running: " + g, file=sys.stderr, flush=True)
    if ad == "girdide_takilan" and g.endswith("takil"):
        while True:
            pass
    print("Executed %s in 0 ms" % g, file=sys.stderr, flush=True)
'''


# Bekleme sınırları testin kendi emniyeti değil, betiğin süreçlerine verilen
# sınırlardır. İşlemci sınırı, makine ne kadar yüklü olursa olsun ancak
# harcanan işlemci zamanıyla dolar; duvar saati emniyeti ise yalnız takılıp
# işlemci harcamayan süreci yakalamak içindir. Bu yüzden işlemci sınırı, duvar
# saati emniyeti çok uzaktayken (test_yardimci.h'deki bekleme sınırı, 300 s)
# denenir; duvar saati emniyeti yalnız uyuyan sahte hedefin tek başına
# çalıştığı bir turda: o hedef kendiliğinden hiç bitmez, emniyet ne zaman
# dolarsa dolsun sonuç aynıdır.
BEKLEME_SINIRI_S = 300


def sahte_hedefler(k, hedefler):
    """Hedeflerin programlarını ve tohumlarını kurar: (programlar, çalışma, --hedef bilgileri)."""
    programlar = os.path.join(k, "programlar")
    calisma = os.path.join(k, "calisma")
    os.makedirs(programlar)
    bilgi = []
    for h in hedefler:
        yol = os.path.join(programlar, h)
        with open(yol, "w") as f:
            f.write(SAHTE_HEDEF)
        os.chmod(yol, stat.S_IRWXU)
        tohum = os.path.join(calisma, h, "tohum")
        os.makedirs(tohum)
        for ad in ("a", "b", "takil"):
            with open(os.path.join(tohum, ad), "w") as f:
                f.write(ad)
        bilgi += ["--hedef", h, "100", "0", "10", "-"]
    return programlar, calisma, bilgi


def calistir(k, hedefler, islemci_siniri, duvar_siniri):
    programlar, calisma, bilgi = sahte_hedefler(k, hedefler)
    p = subprocess.run([sys.executable, BETIK, "--programlar", programlar, "--calisma", calisma,
                        "--zaman-asimi", "600", "--islemci-siniri", str(islemci_siniri),
                        "--duvar-siniri", str(duvar_siniri), "--is", "4", *bilgi], capture_output=True, text=True)
    bulgular = {m.group(1): m.group(0) for m in re.finditer(r"(?ms)^BULGU: (\w+): .*?günlük: \S+$", p.stdout)}
    return p, calisma, bulgular


class SurecSinirlari(unittest.TestCase):
    def test_islemci_siniri_asan_surec_bulgudur_ve_girdilerini_adlandirir(self):
        # İşlemci sınırı kısa (sahte hedefler işlemci harcamaz, takılanlar sonsuz harcar).
        with tempfile.TemporaryDirectory() as k:
            p, calisma, bulgular = calistir(k, ["saglam", "kurulusta_takilan", "girdide_takilan"], 2,
                                            BEKLEME_SINIRI_S)
            cikti = p.stdout + p.stderr
            self.assertEqual(p.returncode, 1, cikti)
            self.assertEqual(p.stdout.rstrip("\n").splitlines()[-1], "fuzz: 1 passed, 2 failed", cikti)
            self.assertEqual(sorted(bulgular), ["girdide_takilan", "kurulusta_takilan"], cikti)

            kurulus = bulgular["kurulusta_takilan"]
            self.assertIn("girdiye bağlanamadı", kurulus)
            self.assertIn("işlemci zamanı sınırını (2 s) aştı", kurulus)
            for ad in ("a", "b", "takil"):
                self.assertIn(os.path.join(calisma, "kurulusta_takilan", "tohum", ad), kurulus)

            girdi = bulgular["girdide_takilan"]
            self.assertTrue(girdi.startswith("BULGU: girdide_takilan: " +
                                             os.path.join(calisma, "girdide_takilan", "tohum", "takil")), girdi)
            self.assertIn("işlemci zamanı sınırını (2 s) aştı", girdi)

            self.assertIn("saglam: 3/3 girdi çalıştı", p.stdout)

    def test_duvar_saati_emniyeti_uyuyan_sureci_durdurur_ve_girdilerini_adlandirir(self):
        # Uyuyan hedef işlemci harcamaz: işlemci sınırı hiç dolmaz, emniyet dolar.
        with tempfile.TemporaryDirectory() as k:
            p, calisma, bulgular = calistir(k, ["cikista_takilan"], BEKLEME_SINIRI_S, 5)
            cikti = p.stdout + p.stderr
            self.assertEqual(p.returncode, 1, cikti)
            self.assertEqual(p.stdout.rstrip("\n").splitlines()[-1], "fuzz: 0 passed, 1 failed", cikti)
            self.assertEqual(sorted(bulgular), ["cikista_takilan"], cikti)
            cikis = bulgular["cikista_takilan"]
            self.assertIn("girdiye bağlanamadı", cikis)
            self.assertIn("duvar saati emniyet sınırını (5 s) aştı", cikis)
            liste = re.search(r"girdilerin listesi: (\S+)", cikis).group(1)
            with open(liste) as f:
                self.assertEqual(sorted(os.path.basename(s) for s in f.read().split()), ["a", "b", "takil"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
