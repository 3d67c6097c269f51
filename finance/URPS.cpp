#include "URPS.h"

#include "platform/data/Format.h"
#include "platform/report/RichText.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>

namespace vemo::finance {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QString digitos(const QString& s)
{
    QString r;
    for (const QChar c : s)
        if (c >= u'0' && c <= u'9')
            r += c;
    return r;
}

// Calls fn for each character of the text with its Windows-1252 byte, or
// none when the code page lacks it (a pair of surrogates counts as one).
void porCaractere(const QString& s, const std::function<void(QChar, std::optional<uchar>)>& fn)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            fn(u'?', std::nullopt);
            ++i;
        } else {
            fn(c, Windows1252Byte(c));
        }
    }
}

// A character the code page lacks becomes "?", so that a text field keeps
// its width in the file; so do line breaks inside a field.
QString noCodigo1252(const QString& s)
{
    QString r;
    r.reserve(s.size());
    porCaractere(s, [&r](QChar c, std::optional<uchar> byte) {
        r += c == u'\r' || c == u'\n' || !byte ? QChar(u'?') : c;
    });
    return r;
}

// Left-aligned, cut or filled with blanks to the width.
QString texto(const QString& s, int iLargura)
{
    return noCodigo1252(s).left(iLargura).leftJustified(iLargura, u' ');
}

QString ymd(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// Builds one record, remembering the first number that does not fit.
class Registro {
public:
    explicit Registro(QString sDono) : m_dono(std::move(sDono)) { }
    // A number, right-aligned and zero-filled; a longer one refuses the record.
    Registro& numero(const QString& sValor, int iLargura, const QString& sCampo)
    {
        if (sValor.size() > iLargura && m_erro.isEmpty())
            m_erro = QStringLiteral("%1: o campo %2 (%3) tem mais de %4 dígitos e não cabe no arquivo.")
                         .arg(m_dono, sCampo, sValor)
                         .arg(iLargura);
        m_texto += sValor.rightJustified(iLargura, u'0', true);
        return *this;
    }
    Registro& numero(qint64 iValor, int iLargura, const QString& sCampo)
    {
        return numero(QString::number(iValor), iLargura, sCampo);
    }
    Registro& valor(Currency v, const QString& sCampo) { return numero(v.rounded(2).raw() / 100, 15, sCampo); }
    Registro& literal(const QString& s)
    {
        m_texto += s;
        return *this;
    }
    Registro& campo(const QString& s, int iLargura)
    {
        m_texto += texto(s, iLargura);
        return *this;
    }
    QString resultado(QString* sErro) const
    {
        if (sErro)
            *sErro = m_erro;
        return m_texto;
    }

private:
    QString m_dono;
    QString m_texto;
    QString m_erro;
};

QString moeda(Currency v)
{
    return QStringLiteral("R$ ") + formatFloat(QStringLiteral("#,##0.00"), v.rounded(2));
}

// Hundredths of a percent: 2 % is 200.
qint64 centesimos(double dPct)
{
    return Currency::fromDouble(dPct * 100).rounded(0).raw() / 10000;
}

QString sufixoRPS(const RPS& r)
{
    return QStringLiteral("O RPS número %1 do cliente %2").arg(r.Cod_NF).arg(r.Nome_Cliente);
}

} // namespace

QDate fDataEmissaoPadraoRPS()
{
    return QDate(2010, 11, 5);
}

QString fNomeArquivoRPS(const QDateTime& dAgora, int iID_Empresa)
{
    return QStringLiteral("RPS_") + dAgora.toString(QStringLiteral("yyyyMM")) + u'_'
           + dAgora.toString(QStringLiteral("yyyyMMddHHmm")) + u'_' + QString::number(iID_Empresa)
           + QStringLiteral(".TXT");
}

QChar fLetraTributacao(int iTributacao, int iEnquadramentoEmpresa, int iEnquadramentoCliente, int iExcFiscal_ISS)
{
    if (iTributacao != 0) {
        if (iEnquadramentoEmpresa == 2)
            return u'B';
        return iExcFiscal_ISS != 0 ? u'F' : u'B';
    }
    if (iEnquadramentoEmpresa == 1 && iEnquadramentoCliente == 2 && iExcFiscal_ISS == 0)
        return u'A';
    return u'T';
}

QString fDescricaoRPS(const RPS& r)
{
    QString s;
    if (r.Tipo_ExibeItens == 1) {
        s = r.Descricao_Simpl;
    } else {
        QStringList itens;
        for (const ItemRPS& i : r.Itens)
            itens << formatFloat(QString(), i.Qtde).left(4).leftJustified(4, u' ') + i.Descricao + QStringLiteral(" - ")
                         + formatFloat(QStringLiteral("#,##0.00"), i.Vlr_Unitario.rounded(2)) + QStringLiteral(" Cada = ")
                         + formatFloat(QStringLiteral("#,##0.00"), i.Vlr_SubTotal.rounded(2));
        s = itens.join(u'|');
    }
    // Each line break of the observation is a "|", whether typed as CR LF or
    // as a lone LF (text pasted from elsewhere).
    if (!r.Obs.isEmpty())
        s += QString(r.Obs).replace(kCRLF, QStringLiteral("|")).replace(u'\n', u'|');
    s += QStringLiteral("||Valor Liquido: ") + moeda(r.Vlr_Liquido);
    if (r.Vlr_TxAdm > Currency())
        s = QStringLiteral("Taxas Administrativas - ") + moeda(r.Vlr_TxAdm) + QStringLiteral(" / ") + s;
    return s.left(1000);
}

QStringList fPendenciasRPS(const QList<RPS>& lista)
{
    QStringList msgs;
    for (const RPS& r : lista) {
        const QString& nome = r.Nome_Cliente;
        if (r.Nro_Docto.trimmed().isEmpty() || r.Nro_Docto == QStringLiteral("00000000000000"))
            msgs << QStringLiteral("O CNPJ do cliente ") + nome + QStringLiteral(" está em branco é necessário cadastrar!");
        if (r.Endereco.trimmed().isEmpty())
            msgs << QStringLiteral("É necessário informar o endereço do cliente ") + nome;
        if (r.Bairro.trimmed().isEmpty())
            msgs << QStringLiteral("É necessário informar o bairro do cliente ") + nome;
        if (r.Municipio.trimmed().isEmpty())
            msgs << QStringLiteral("É necessário informar a município do cliente ") + nome;
        if (r.Cep.trimmed().isEmpty())
            msgs << QStringLiteral("É necessário informar o CEP do cliente ") + nome;
        if (r.UF.trimmed().isEmpty())
            msgs << QStringLiteral("É necessário informar a UF do cliente ") + nome;
    }
    return msgs;
}

QString fRegistroCabecalhoRPS(const QString& sCCM, const QDate& dInicio, const QDate& dFim, QString* sErro)
{
    return Registro(QStringLiteral("A inscrição municipal da empresa"))
        .literal(QStringLiteral("1002"))
        .numero(digitos(sCCM), 8, QStringLiteral("CCM"))
        .literal(ymd(dInicio) + ymd(dFim))
        .resultado(sErro);
}

QString fRegistroDetalheRPS(const EmpresaRPS& empresa, const RPS& r, const QDate& dEmissao, QString* sErro)
{
    const bool pcc = r.Deducao_PCC == 0 && r.ExcFiscal_PCC == 1;
    const auto retido = [](bool bRetido, Currency v) { return bRetido ? v : Currency(); };
    const QString ccmCliente = !r.CCM_NIT.trimmed().isEmpty() && r.Cod_Municipio == kMunicipioSaoPaulo
                                   ? digitos(r.CCM_NIT)
                                   : QString();
    // The burden in cents (the percentage of the amount in reais), rounded
    // once from the exact product: taken with the amount 10000 times larger
    // the product keeps every decimal, and cut (not rounded) back to four
    // decimals it rounds to whole cents as the exact product does.
    const Currency exata = Currency::fromDouble(r.TF_PctFederal) * (r.Vlr_Total * Currency::Scale);
    const Currency carga = Currency::fromRaw(exata.raw() / Currency::Scale).rounded(0);
    Registro reg(QStringLiteral("O RPS número %1").arg(r.Cod_NF));
    reg.literal(QStringLiteral("6RPS       "))
        .numero(r.Cod_NF, 12, QStringLiteral("Número RPS"))
        .literal(ymd(dEmissao))
        .literal(fLetraTributacao(r.Tributacao, empresa.Enquadramento, r.Enquadramento, r.ExcFiscal_ISS))
        .valor(r.Vlr_Total, QStringLiteral("Valor dos Serviços"))
        .literal(QString(15, u'0'))
        .numero(r.Cod_Servico.trimmed(), 5, QStringLiteral("Código do Serviço"))
        .numero(centesimos(r.PCT_ISS), 4, QStringLiteral("Alíquota ISS"))
        .literal(r.Deducao_ISS == 1 ? QStringLiteral("2") : QStringLiteral("1"))
        .numero(r.Tipo_Pessoa + 1, 1, QStringLiteral("Tipo do Documento"))
        .numero(r.Tipo_Pessoa == 2 ? QString() : r.Nro_Docto.trimmed(), 14, QStringLiteral("CPF/CNPJ do Tomador"))
        .numero(ccmCliente, 8, QStringLiteral("Inscrição Municipal do Tomador"))
        .numero(digitos(r.IE_RG), 12, QStringLiteral("Inscrição Estadual do Tomador"))
        .campo(r.Nome_Cliente, 75)
        .campo(r.Tipo_End, 3)
        .campo(r.Endereco, 50)
        .campo(r.End_Nro, 10)
        .campo(r.Complemento, 30)
        .campo(r.Bairro, 30)
        .campo(r.Municipio, 50)
        .campo(r.UF, 2)
        .campo(r.Cep, 8)
        .campo(r.Email, 75)
        .valor(retido(pcc, r.Vlr_PIS), QStringLiteral("Valor PIS"))
        .valor(retido(pcc, r.Vlr_Cofins), QStringLiteral("Valor COFINS"))
        .valor(retido(r.Deducao_INSS == 0 && r.ExcFiscal_INSS == 1, r.Vlr_INSS), QStringLiteral("Valor INSS"))
        .valor(retido(r.Deducao_IR == 0 && r.ExcFiscal_IR == 1, r.Vlr_IR), QStringLiteral("Valor IR"))
        .valor(retido(pcc, r.Vlr_CSLL), QStringLiteral("Valor CSLL"))
        .numero(carga.raw() / 10000, 15, QStringLiteral("Carga Tributária"))
        .numero(centesimos(r.TF_PctFederal), 5, QStringLiteral("Percentual da Carga Tributária"))
        .campo(r.TF_Fonte, 10)
        .literal(QString(12, u'0'))
        .literal(QString(12, u' '))
        .numero(r.Tributacao == 1 ? r.Cod_Municipio : 0, 7, QStringLiteral("Município da Prestação"))
        .literal(QString(210, u' '))
        .literal(noCodigo1252(fDescricaoRPS(r)));
    return reg.resultado(sErro);
}

QString fRegistroRodapeRPS(int iQtde, Currency vTotal)
{
    return Registro(QString())
        .literal(QStringLiteral("9"))
        .numero(iQtde, 7, QString())
        .valor(vTotal, QString())
        .literal(QString(15, u'0'))
        .resultado(nullptr);
}

ArquivoRPS fGeraArquivoRPS(const EmpresaRPS& empresa, QList<RPS> lista, const QDate& dEmissao)
{
    ArquivoRPS a;
    std::stable_sort(lista.begin(), lista.end(), [](const RPS& x, const RPS& y) { return x.Cod_NF < y.Cod_NF; });
    const bool datasProprias = dEmissao == fDataEmissaoPadraoRPS();
    QDate inicio = dEmissao, fim = dEmissao;
    if (datasProprias) {
        inicio = fim = QDate();
        for (const RPS& r : lista) {
            if (!inicio.isValid() || r.Dta_Cad < inicio)
                inicio = r.Dta_Cad;
            if (!fim.isValid() || r.Dta_Cad > fim)
                fim = r.Dta_Cad;
        }
    }
    QStringList linhas;
    linhas << fRegistroCabecalhoRPS(empresa.CCM_NIT, inicio, fim, &a.Erro);
    for (const RPS& r : lista) {
        if (!a.Ok())
            break;
        if (r.TF_Codigo.trimmed().isEmpty()) {
            a.Erro = QStringLiteral("Operação abortada. Codigo NCM / NBS não encontrado. Preencha o campo \"Código NCM /"
                                    " NBS\" do código de serviço %1 na Tabela de Códigos de Serviço.")
                         .arg(r.Cod_Servico.trimmed());
            break;
        }
        if (r.Itens.isEmpty()) {
            a.Erro = sufixoRPS(r) + QStringLiteral(" está sem itens, é obrigatório o preenchimento dos mesmos.");
            break;
        }
        linhas << fRegistroDetalheRPS(empresa, r, datasProprias ? r.Dta_Cad : dEmissao, &a.Erro);
        a.Total += r.Vlr_Total;
        ++a.Qtde;
    }
    if (!a.Ok()) {
        a.Qtde = 0;
        a.Total = Currency();
        return a;
    }
    linhas << fRegistroRodapeRPS(a.Qtde, a.Total);
    a.Conteudo = fTextoWindows1252(linhas.join(kCRLF) + kCRLF);
    return a;
}

QByteArray fTextoWindows1252(const QString& sTexto)
{
    QByteArray b;
    b.reserve(sTexto.size());
    porCaractere(sTexto, [&b](QChar, std::optional<uchar> byte) { b += byte ? char(*byte) : '?'; });
    return b;
}

// --- Return file ------------------------------------------------------------------------------

namespace {

// Reads the fields of one line, remembering the first one that is not what
// the layout says.
class Linha {
public:
    Linha(const QString& s, int iNumero) : m_s(s), m_numero(iNumero) { }
    // Positions count from 1.
    QString trecho(int iPos, int iLargura) const { return m_s.mid(iPos - 1, iLargura); }
    qint64 inteiro(int iPos, int iLargura, const QString& sCampo)
    {
        const QString t = trecho(iPos, iLargura).trimmed();
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (!ok || t.startsWith(u'-') || t.startsWith(u'+'))
            falha(sCampo, t);
        return v;
    }
    Currency centavos(int iPos, int iLargura, const QString& sCampo)
    {
        return Currency::fromRaw(inteiro(iPos, iLargura, sCampo) * 100);
    }
    // A date yyyyMMdd; blank or zeros leave it empty.
    QDate data(int iPos, const QString& sCampo)
    {
        const QString t = trecho(iPos, 8);
        if (t.trimmed().isEmpty() || t == QStringLiteral("00000000"))
            return QDate();
        const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
        if (!d.isValid())
            falha(sCampo, t);
        return d;
    }
    QTime hora(int iPos, const QString& sCampo)
    {
        const QString t = trecho(iPos, 6);
        const QTime h = QTime::fromString(t, QStringLiteral("HHmmss"));
        if (!h.isValid())
            falha(sCampo, t);
        return h;
    }
    const QString& erro() const { return m_erro; }

private:
    void falha(const QString& sCampo, const QString& sValor)
    {
        if (m_erro.isEmpty())
            m_erro = QStringLiteral("Operação abortada. A linha %1 do arquivo de retorno NF-e é inválida: %2 \"%3\" não "
                                    "é válido. Nenhuma NF-e foi processada.")
                         .arg(m_numero)
                         .arg(sCampo, sValor.trimmed());
    }

    QString m_s;
    int m_numero;
    QString m_erro;
};

} // namespace

RetornoRPS fLeRetornoRPS(const QByteArray& arquivo, const QString& sCCM)
{
    RetornoRPS r;
    QStringList linhas = DecodeWindows1252(arquivo).split(u'\n');
    for (QString& l : linhas)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // The header names the CCM as the batch wrote it: its digits, zero-filled
    // to 8 (a CCM of 7 digits goes out and comes back as 8).
    const QString ccm = digitos(sCCM);
    const QString ccmArquivo = ccm.isEmpty() || ccm.size() > 8 ? sCCM : ccm.rightJustified(8, u'0');
    if (linhas.isEmpty() || linhas.first().left(12) != QStringLiteral("1001") + ccmArquivo) {
        r.Erro = QStringLiteral("Operação abortada. Seu número da inscrição municipal não confere com o número do "
                                "arquivo de retorno NF-e.");
        return r;
    }
    for (int i = 1; i < linhas.size() && !linhas.at(i).isEmpty(); ++i) {
        const QString& s = linhas.at(i);
        Linha l(s, i + 1);
        if (s.startsWith(u'2')) {
            NFeRetorno n;
            n.Cod_NFe = l.inteiro(2, 8, QStringLiteral("o número da NF-e"));
            const QString emissao = l.trecho(10, 14);
            if (!emissao.trimmed().isEmpty() && emissao != QString(14, u'0')) {
                n.Dta_Emissao = l.data(10, QStringLiteral("a data de emissão"));
                n.Hora_Emissao = l.hora(18, QStringLiteral("a hora de emissão"));
            }
            n.Cod_Verificador = l.trecho(24, 8).trimmed();
            n.Tipo_RPS = l.trecho(32, 5).trimmed();
            const QString rps = l.trecho(42, 12).trimmed();
            if (!rps.isEmpty() && rps != QString(12, u'0')) {
                n.Cod_NF = l.inteiro(42, 12, QStringLiteral("o número do RPS"));
                n.Dta_Cad = l.data(54, QStringLiteral("a data do RPS"));
            }
            if (l.trecho(419, 1) == QStringLiteral("C")) {
                n.Situacao = 1;
                n.Dta_Canc = l.data(420, QStringLiteral("a data de cancelamento"));
            }
            n.Vlr_Servico = l.centavos(448, 15, QStringLiteral("o valor do serviço"));
            n.Vlr_Deducao = l.centavos(463, 15, QStringLiteral("o valor da dedução"));
            n.Cod_Servico = l.trecho(478, 5).trimmed();
            n.Vlr_ISS = l.centavos(487, 15, QStringLiteral("o valor do ISS"));
            n.Vlr_Credito = l.centavos(502, 15, QStringLiteral("o valor do crédito"));
            n.Tipo_Pessoa = int(l.inteiro(518, 1, QStringLiteral("o tipo do documento")));
            n.Nro_Docto = l.trecho(519, 14).trimmed();
            n.Nome_Cliente = l.trecho(553, 70).trimmed();
            if (!l.erro().isEmpty()) {
                r = RetornoRPS();
                r.Erro = l.erro();
                return r;
            }
            r.Notas << n;
        } else if (s.startsWith(u'9')) {
            r.TotalServicos = l.centavos(9, 15, QStringLiteral("o total dos serviços"));
            r.TotalDeducoes = l.centavos(24, 15, QStringLiteral("o total das deduções"));
            r.TotalISS = l.centavos(39, 15, QStringLiteral("o total do ISS"));
            r.TotalCreditos = l.centavos(54, 15, QStringLiteral("o total dos créditos"));
            if (!l.erro().isEmpty()) {
                r = RetornoRPS();
                r.Erro = l.erro();
                return r;
            }
            r.TemRodape = true;
        }
    }
    // A file cut short (at the end of a line) lacks its trailer: what it
    // holds may be a part of the municipality's list, so none of it is taken.
    if (!r.TemRodape) {
        r = RetornoRPS();
        r.Erro = QStringLiteral("Operação abortada. O arquivo de retorno NF-e está incompleto: não tem o registro final "
                                "(tipo 9). Obtenha o arquivo de novo na prefeitura. Nenhuma NF-e foi processada.");
    }
    return r;
}

} // namespace vemo::finance
