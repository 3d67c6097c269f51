#pragma once
// What the banks' suites share: the remittance lines a bank class writes,
// the check of those lines against a fixture file of (scenario, record,
// start, width, expected) slices, and return lines crafted field by field.
//
// Fixture files (tests/bankcollection/data/cnab400_<bank>.txt): one slice a
// line, "scenario;record;start;width;expected"; the expected text runs to the
// end of the line (blanks count). "<brancos>" and "<zeros>" stand for the
// whole width of blanks or zeros; "#" starts a comment line.

#include "BancosTeste.h"

#include "bankcollection/cobranca/bkBancos.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace vemo::test {

// The lines the bank class of the first title writes for the collection.
inline QStringList fLinhasRemessa(cobranca::TbkCobranca& c)
{
    QStringList linhas;
    const auto& classe =
        cobranca::fBancoComOperacao(c.Titulos[0].Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("GerarRemessa"));
    EXPECT_TRUE(classe.GerarRemessa(c, linhas));
    return linhas;
}

// Checks the remittances of each scenario against the fixture's slices and
// every record against its width (400, or 240 for CNAB240).
inline void pConfereFixture(const QString& arquivo, const std::map<QString, QStringList>& remessas, int largura = 400)
{
    for (const auto& [cenario, linhas] : remessas) {
        for (int i = 0; i < linhas.size(); ++i)
            EXPECT_EQ(linhas[i].size(), largura) << cenario.toStdString() << " record " << i + 1;
    }
    QFile f(QStringLiteral(VEMO_TEST_DATA_DIR "/") + arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    int numero = 0, fatias = 0;
    for (const QByteArray& bruta : f.readAll().split('\n')) {
        ++numero;
        const QString linha = QString::fromUtf8(bruta).remove(QLatin1Char('\r'));
        if (linha.trimmed().isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        const QStringList partes = linha.split(QLatin1Char(';'));
        ASSERT_GE(partes.size(), 5) << arquivo.toStdString() << ":" << numero;
        const QString cenario = partes[0];
        const int registro = partes[1].toInt(), inicio = partes[2].toInt(), largura = partes[3].toInt();
        QString esperado = partes.mid(4).join(QLatin1Char(';'));
        if (esperado == QLatin1String("<brancos>"))
            esperado = QString(largura, QLatin1Char(' '));
        else if (esperado == QLatin1String("<zeros>"))
            esperado = QString(largura, QLatin1Char('0'));
        SCOPED_TRACE(QStringLiteral("%1:%2 %3 record %4 at %5").arg(arquivo).arg(numero).arg(cenario).arg(registro).arg(inicio).toStdString());
        ASSERT_EQ(esperado.size(), largura) << "the fixture's expected text is not of its width";
        const auto it = remessas.find(cenario);
        ASSERT_NE(it, remessas.end()) << "no such scenario";
        ASSERT_LE(registro, it->second.size());
        EXPECT_EQ(it->second[registro - 1].mid(inicio - 1, largura).toStdString(), esperado.toStdString());
        ++fatias;
    }
    EXPECT_GT(fatias, 0);
}

// A return record of 400 (or largura) blanks with the given fields laid at
// their positions (1-based).
inline QString fLinhaRetorno(std::initializer_list<std::pair<int, const char*>> campos, int largura = 400)
{
    QString l(largura, QLatin1Char(' '));
    for (const auto& [inicio, texto] : campos) {
        const QString t = QString::fromUtf8(texto);
        l.replace(inicio - 1, t.size(), t);
    }
    return l.left(largura);
}

// A CNAB240 return's file header of the bank with the given fields: kind
// (143) and record type (8) as given.
inline QString fHeaderRetorno240(const char* banco, std::initializer_list<std::pair<int, const char*>> campos,
                                 char tipo = '2', char registro = '0')
{
    QString h = fLinhaRetorno(campos, 240);
    h.replace(0, 3, QString::fromLatin1(banco));
    h[142] = QLatin1Char(tipo);
    h[7] = QLatin1Char(registro);
    return h;
}

// A CNAB240 return's batch header: "T01", the date (192-199) and the file
// number (from 184).
inline QString fLoteRetorno240(const char* banco, const char* data, const char* numero)
{
    QString l = fLinhaRetorno({{4, "00011"}, {9, "T01"}, {184, numero}, {192, data}}, 240);
    l.replace(0, 3, QString::fromLatin1(banco));
    return l;
}

// A CNAB240 trailer of the bank: record type 5 (batch) or 9 (file).
inline QString fTrailerRetorno240(const char* banco, char tipo)
{
    QString l = fLinhaRetorno({}, 240);
    l.replace(0, 3, QString::fromLatin1(banco));
    l[7] = QLatin1Char(tipo);
    return l;
}

// A trailer of a return: "9" and blanks.
inline QString fTrailerRetorno()
{
    return QStringLiteral("9") + QString(399, QLatin1Char(' '));
}

// A return the bank refuses: its lines, the message, the layout the
// collection is left with and the titles read before the refusal.
struct TbkRecusaRetorno {
    const char* nome;
    QStringList linhas;
    const char* mensagem;
    cobranca::TLayoutArquivo layout = cobranca::laOutro;
    int titulos = 0;
};

// Reads each case with ler into a collection "retorno.ret" of layout laOutro
// and checks the message, the layout and the titles left.
inline void pConfereRecusasRetorno(bool (*ler)(cobranca::TbkCobranca&, const QStringList&),
                                   std::initializer_list<TbkRecusaRetorno> casos)
{
    for (const TbkRecusaRetorno& k : casos) {
        SCOPED_TRACE(k.nome);
        cobranca::TbkCobranca c;
        c.LayoutArquivo = cobranca::laOutro;
        c.NomeArquivo = QStringLiteral("retorno.ret");
        EXPECT_EQ(erroDe([&] { ler(c, k.linhas); }), QString::fromUtf8(k.mensagem));
        EXPECT_EQ(c.LayoutArquivo, k.layout);
        EXPECT_EQ(c.Titulos.Count(), k.titulos);
    }
}

// The worked title's tax numbers as the banks' suites write them.
inline constexpr const char* kCnpjCedenteTeste = "11.222.333/0001-81";
inline constexpr const char* kCnpjSacadoTeste = "44.555.666/0001-99";

// What a bank's suite sets on the worked title (pTituloExemplo) to make it a
// title of its own; a field left null keeps the worked title's value.
struct TbkTituloBancoTeste {
    const char* banco;
    const char* agencia = nullptr;
    const char* digitoAgencia = nullptr;
    const char* conta = nullptr;
    const char* digitoConta = nullptr;
    const char* cedente = nullptr;
    const char* digitoCedente = nullptr;
    const char* cnpjCedente = nullptr;
    const char* cnpjSacado = nullptr;
    const char* convenio = nullptr;
    const char* carteira = nullptr;
    const char* nossoNumero = nullptr;
    bool clienteEmite = false; // EmissaoBoleto ebClienteEmite
    Currency valor;
};

// The title of a bank's suite: every field back to its start, the worked
// title, then the bank's fields; its own number "123", issued 14/12/2026,
// due 10/01/2027, of the value given.
inline void pTituloBancoTeste(cobranca::TbkTitulo& t, const TbkTituloBancoTeste& b)
{
    const cobranca::TbkTitulo vazio;
    t.Assign(vazio);
    pTituloExemplo(t);
    cobranca::TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    const auto poe = [](QString& campo, const char* valor) {
        if (valor)
            campo = QString::fromUtf8(valor);
    };
    conta.Banco.SetCodigo(QString::fromLatin1(b.banco));
    poe(conta.CodigoAgencia, b.agencia);
    poe(conta.DigitoAgencia, b.digitoAgencia);
    poe(conta.NumeroConta, b.conta);
    poe(conta.DigitoConta, b.digitoConta);
    poe(t.Cedente.CodigoCedente, b.cedente);
    poe(t.Cedente.DigitoCodigoCedente, b.digitoCedente);
    poe(t.Cedente.NumeroCPFCGC, b.cnpjCedente);
    poe(t.Sacado.NumeroCPFCGC, b.cnpjSacado);
    poe(t.NumeroConvenio, b.convenio);
    poe(t.Carteira, b.carteira);
    poe(t.NossoNumero, b.nossoNumero);
    if (b.clienteEmite)
        t.EmissaoBoleto = cobranca::ebClienteEmite;
    t.SeuNumero = QStringLiteral("123");
    t.DataDocumento = QDate(2026, 12, 14);
    t.DataVencimento = QDate(2027, 1, 10);
    t.ValorDocumento = b.valor;
}

} // namespace vemo::test
