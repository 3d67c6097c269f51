// CNAB remittances and returns on the server (CNAB.h).

#include "CNAB.h"

#include "Financeiro.h"

#include "server/core/DbErrors.h"
#include "server/core/FiltroPesquisa.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "bankcollection/bancos/bkRegistraBancos.h"
#include "bankcollection/cobranca/bkBancos.h"
#include "platform/data/Currency.h"
#include "platform/data/Direitos.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <libpq-fe.h>

#include <charconv>
#include <vector>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

const QString kClasse = QStringLiteral("TDMFinanceiro");
constexpr int kModuloRemessa = 360;
constexpr int kModuloRetorno = 361;

// The account of the request: active, with a bank; its bank code.
QString bancoDaConta(Session& s, int iConta)
{
    const PgResult r = pgExec(s.database(), QStringLiteral("SELECT COALESCE(Cod_Banco, '') FROM Cta_Bancarias"
                                                           " WHERE ID_CtaBancaria = $1 AND Status = 0"),
                              {iConta});
    if (r.rowCount() == 0 || r.text(0, 0).isEmpty())
        raiseUserMessage(QStringLiteral("A conta bancária %1 não é uma conta de cobrança ativa. Escolha outra conta.")
                             .arg(iConta));
    return r.text(0, 0);
}

void confereChamada(Session& s, qint64 iEmpresa, int iModulo)
{
    checkModuleRights(s, {iModulo}, {opAcesso});
    checkCompanyAccess(s, {iEmpresa});
}

// A PostgreSQL array literal of the values ("{1,NULL,3}"); texts and dates
// are quoted.
QString textoArray(const QList<QVariant>& valores)
{
    QStringList partes;
    partes.reserve(valores.size());
    for (const QVariant& v : valores) {
        if (!v.isValid() || v.isNull()) {
            partes << QStringLiteral("NULL");
        } else if (v.typeId() == QMetaType::QDate) {
            partes << v.toDate().toString(Qt::ISODate);
        } else if (v.typeId() == qMetaTypeId<Currency>()) {
            partes << v.value<Currency>().toFixed(4).replace(u',', u'.');
        } else {
            QString t = v.toString();
            t.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
            partes << u'"' + t + u'"';
        }
    }
    return u'{' + partes.join(u',') + u'}';
}

// The (ID_Titulo, Parcela) pairs of a packet, each once, in its order.
struct Parcelas {
    QList<QVariant> titulos, parcelas;
};
Parcelas parcelasDoPacote(const Args& args, int i)
{
    if (args.size() <= i || args[i].isNull() || args[i].toPacketBytes().isEmpty())
        raiseUserMessage(QStringLiteral("Nenhum título foi informado."));
    const DataPacket p = args[i].toPacket();
    const int t = p.fieldIndex(QStringLiteral("ID_Titulo"));
    const int n = p.fieldIndex(QStringLiteral("Parcela"));
    if (t < 0 || n < 0)
        raiseUserMessage(QStringLiteral("A lista de títulos não traz ID_Titulo e Parcela. Atualize o programa e tente novamente."));
    Parcelas r;
    QSet<QPair<int, int>> vistas;
    for (const Row& l : p.rows) {
        const QPair<int, int> k(l.value(t).toInt(), l.value(n).toInt());
        if (vistas.contains(k))
            continue;
        vistas.insert(k);
        r.titulos << k.first;
        r.parcelas << k.second;
    }
    return r;
}

// --- Remittance ---------------------------------------------------------------------------------

QString colunaOrdemRemessa(const QVariant& ordem)
{
    static const QHash<QString, QString> colunas = {
        {QStringLiteral("dta_vencimento"), QStringLiteral("TP.Dta_Vencimento")},
        {QStringLiteral("nro_docto"), QStringLiteral("T.Nro_Docto")},
        {QStringLiteral("nosso_numero"), QStringLiteral("TP.Nosso_Numero")},
        {QStringLiteral("vlr_liquido"), QStringLiteral("TP.Vlr_Liquido")},
        {QStringLiteral("nome_cliente"), QStringLiteral("P.Nome")},
    };
    const QString chave = ordem.isValid() ? ordem.toString().trimmed().toLower() : QStringLiteral("dta_vencimento");
    if (!colunas.contains(chave))
        raiseUserMessage(QStringLiteral("A ordem \"%1\" não pode ser usada nesta pesquisa.").arg(ordem.toString()));
    return colunas.value(chave);
}

// A whole number of the filter (document, batch, invoice).
QVariant inteiroFiltro(const Params& filtro, const char* nome)
{
    const QVariant v = fValorFiltro(filtro, nome);
    if (!v.isValid())
        return {};
    static const QRegularExpression forma(QStringLiteral("^[0-9]{1,15}$"));
    const QString t = v.toString().trimmed();
    if (!forma.match(t).hasMatch())
        raiseUserMessage(QStringLiteral("Número inválido no filtro: %1. Informe só algarismos.").arg(t));
    return t.toLongLong();
}

Args fCNAB_NroRemessa(Session& s, const Args& args)
{
    const qint64 empresa = argInt(args, 0);
    const int conta = int(argInt(args, 1));
    confereChamada(s, empresa, kModuloRemessa);
    bancoDaConta(s, conta);
    const PgResult r = pgExec(s.database(), QStringLiteral("UPDATE Cta_BancCfg SET Nro_Remessa = Nro_Remessa + 1"
                                                           " WHERE ID_CtaBancaria = $1 RETURNING Nro_Remessa"),
                              {conta});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("Conta bancária com informações incompletas para geração da remessa. Favor conferir"
                                        " na aba \"dados de cobrança\" do cadastro de contas bancárias."));
    return {Value::int32(r.value(0, 0).toInt())};
}

// The instalments of the list that the company issues (the wallet does not
// have the bank issue the slip) and have no bank reference number take the
// next numbers of the account's sequence, in the list's order; the answer
// holds every listed instalment of the account with its stored number.
Args fCNAB_NossoNumeros(Session& s, const Args& args)
{
    const qint64 empresa = argInt(args, 0);
    const int conta = int(argInt(args, 1));
    confereChamada(s, empresa, kModuloRemessa);
    bancoDaConta(s, conta);
    const Parcelas p = parcelasDoPacote(args, 2);
    QSqlDatabase& db = s.database();
    const QString lista = QStringLiteral(
        " FROM unnest($1::integer[], $2::integer[]) WITH ORDINALITY AS L (Tit, Parc, Ordem)"
        " JOIN Tit_Parcelas TP ON TP.ID_Titulo = L.Tit AND TP.Parcela = L.Parc"
        " JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo AND T.ID_Empresa = $3 AND T.Tipo_Titulo = 1"
        " LEFT JOIN Banc_Carteiras BC ON BC.ID_Carteira = TP.ID_Carteira"
        " WHERE TP.ID_CtaOrigem = $4 AND TP.Status = 0 AND COALESCE(TP.Nosso_Numero, 0) = 0"
        " AND COALESCE(BC.Impr_Boleto, 0) <> 1");
    const QList<QVariant> valores = {textoArray(p.titulos), textoArray(p.parcelas), empresa, conta};
    const PgResult alvo = pgExec(db, QStringLiteral("SELECT L.Tit, L.Parc") + lista
                                         + QStringLiteral(" ORDER BY L.Ordem FOR UPDATE OF TP"),
                                 valores);
    QList<QVariant> titulos, parcelas;
    for (int i = 0; i < alvo.rowCount(); ++i) {
        titulos << alvo.value(i, 0);
        parcelas << alvo.value(i, 1);
    }
    qint64 base = 0;
    if (!titulos.isEmpty()) {
        const PgResult cfg = pgExec(db, QStringLiteral("UPDATE Cta_BancCfg SET Nosso_Numero = Nosso_Numero + $2"
                                                       " WHERE ID_CtaBancaria = $1 RETURNING Nosso_Numero - $2"),
                                    {conta, qint64(titulos.size())});
        if (cfg.rowCount() == 0)
            raiseUserMessage(QStringLiteral("Conta bancária com informações incompletas para geração da remessa. Favor"
                                            " conferir na aba \"dados de cobrança\" do cadastro de contas bancárias."));
        base = cfg.value(0, 0).toLongLong();
    }
    if (!titulos.isEmpty())
        pgExec(db, QStringLiteral("UPDATE Tit_Parcelas TP SET Nosso_Numero = $3 + L.Ordem"
                                  " FROM unnest($1::integer[], $2::integer[]) WITH ORDINALITY AS L (Tit, Parc, Ordem)"
                                  " WHERE TP.ID_Titulo = L.Tit AND TP.Parcela = L.Parc"),
               {textoArray(titulos), textoArray(parcelas), base});
    // Every listed instalment's stored number, whichever road drew it: the
    // file sends what the slips carry.
    return {Value::packet(pgAnswerPacket(
        s, db,
        QStringLiteral("SELECT TP.ID_Titulo, TP.Parcela, TP.Nosso_Numero"
                       " FROM unnest($1::integer[], $2::integer[]) WITH ORDINALITY AS L (Tit, Parc, Ordem)"
                       " JOIN Tit_Parcelas TP ON TP.ID_Titulo = L.Tit AND TP.Parcela = L.Parc"
                       " JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo AND T.ID_Empresa = $3 AND T.Tipo_Titulo = 1"
                       " WHERE TP.ID_CtaOrigem = $4 ORDER BY L.Ordem"),
        {textoArray(p.titulos), textoArray(p.parcelas), empresa, conta}))};
}

// The day counter taken and the instalments marked, in one transaction under
// the lock of the account's settings row; the counter is the answer. With a
// file number (the fourth argument: the account's next, which the file was
// written with) the number is taken here too, so a file that is never
// written leaves no gap; a number another file took meanwhile is refused.
Args fCNAB_MarcaRemessa(Session& s, const Args& args)
{
    const qint64 empresa = argInt(args, 0);
    const int conta = int(argInt(args, 1));
    confereChamada(s, empresa, kModuloRemessa);
    const QString banco = bancoDaConta(s, conta);
    const Parcelas p = parcelasDoPacote(args, 2);
    const bool comNumero = args.size() > 3 && !args[3].isNull();
    const qint64 numero = comNumero ? argInt(args, 3) : 0;
    QSqlDatabase& db = s.database();
    const PgResult cfg = pgExec(db, QStringLiteral("SELECT Nro_RemessaDia, Dta_Remessa, CURRENT_DATE,"
                                                   " COALESCE(Nro_Remessa, 0) FROM Cta_BancCfg"
                                                   " WHERE ID_CtaBancaria = $1 FOR UPDATE"),
                                {conta});
    if (cfg.rowCount() == 0)
        raiseUserMessage(QStringLiteral("Conta bancária com informações incompletas para geração da remessa. Favor conferir"
                                        " na aba \"dados de cobrança\" do cadastro de contas bancárias."));
    const int dia = cfg.value(0, 0).toInt();
    const QDate ultima = cfg.value(0, 1).toDate();
    const QDate hoje = cfg.value(0, 2).toDate();
    if (ultima.isValid() && ultima > hoje)
        raiseUserMessage(QStringLiteral("Data do sistema (hoje) inferior a data da última remessa bancária informada dentro"
                                        " do cadastro de contas bancárias. Favor verificar."));
    if (comNumero && cfg.value(0, 3).toLongLong() + 1 != numero)
        raiseUserMessage(QStringLiteral("O arquivo foi gravado com o número de remessa %1, mas a última remessa desta conta"
                                        " já é a %2 (outra estação gerou uma remessa enquanto este arquivo era gravado)."
                                        " Nenhum título foi marcado; gere o arquivo de novo.")
                             .arg(numero)
                             .arg(cfg.value(0, 3).toLongLong()));
    const int contador = dia < 1 || !ultima.isValid() || hoje > ultima ? 1 : dia + 1;
    if (banco == QLatin1String("748") && contador > 10)
        raiseUserMessage(QStringLiteral("Este banco tem um limite máximo de 10 remessas por dia."));
    const PgResult marcadas = pgExec(
        db,
        QStringLiteral("WITH M AS (UPDATE Tit_Parcelas TP SET Situacao = 2, Dta_Remessa = CURRENT_DATE"
                       " FROM unnest($1::integer[], $2::integer[]) AS L (Tit, Parc), Titulos T"
                       " WHERE TP.ID_Titulo = L.Tit AND TP.Parcela = L.Parc AND T.ID_Titulo = TP.ID_Titulo"
                       " AND T.ID_Empresa = $3 AND T.Tipo_Titulo = 1 AND TP.ID_CtaOrigem = $4"
                       " AND TP.Situacao = 1 AND TP.Status = 0 RETURNING 1) SELECT count(*) FROM M"),
        {textoArray(p.titulos), textoArray(p.parcelas), empresa, conta});
    const qint64 n = marcadas.value(0, 0).toLongLong();
    if (n != p.titulos.size())
        raiseUserMessage(QStringLiteral("%1 dos %2 títulos da remessa já foram remetidos, baixados ou cancelados (por outra"
                                        " estação ou por outra remessa) e nenhum título foi marcado. Pesquise os títulos"
                                        " novamente e gere um novo arquivo.")
                             .arg(p.titulos.size() - n)
                             .arg(p.titulos.size()));
    pgExec(db, QStringLiteral("UPDATE Cta_BancCfg SET Nro_RemessaDia = $2, Dta_Remessa = CURRENT_DATE,"
                              " Nro_Remessa = COALESCE($3::integer, Nro_Remessa) WHERE ID_CtaBancaria = $1"),
           {conta, contador, comNumero ? QVariant(numero) : QVariant()});
    return {Value::int32(contador)};
}

// --- Return -------------------------------------------------------------------------------------

Currency moeda(const QVariant& v)
{
    return !v.isValid() || v.isNull() ? Currency() : v.value<Currency>();
}

// The text of a PostgreSQL array of the list's many values, written value by
// value as it goes ("{1,NULL,3}"): numbers, dates and amounts only, which
// need no quotes.
class ArrayTexto {
public:
    explicit ArrayTexto(qsizetype n) { m_t.reserve(n * 12 + 2); }
    void nulo() { separa(); m_t += "NULL"; }
    void inteiro(qint64 v)
    {
        separa();
        char b[24];
        const auto r = std::to_chars(b, b + sizeof b, v);
        m_t.append(b, r.ptr - b);
    }
    void inteiro(const QVariant& v) { v.isValid() && !v.isNull() ? inteiro(v.toLongLong()) : nulo(); }
    void data(const QDate& d)
    {
        int ano = 0, mes = 0, dia = 0;
        d.getDate(&ano, &mes, &dia);
        if (!d.isValid() || ano < 1 || ano > 9999)
            return d.isValid() ? void((separa(), m_t += d.toString(Qt::ISODate).toLatin1())) : nulo();
        separa();
        const char t[] = {char('0' + ano / 1000), char('0' + ano / 100 % 10), char('0' + ano / 10 % 10),
                          char('0' + ano % 10), '-', char('0' + mes / 10), char('0' + mes % 10), '-',
                          char('0' + dia / 10), char('0' + dia % 10)};
        m_t.append(t, sizeof t);
    }
    void valor(Currency c)
    {
        const qint64 raw = c.raw();
        const quint64 abs = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
        separa();
        char b[32];
        char* p = b;
        if (raw < 0)
            *p++ = '-';
        p = std::to_chars(p, b + sizeof b, abs / quint64(Currency::Scale)).ptr;
        *p++ = '.';
        const quint64 frac = abs % quint64(Currency::Scale);
        for (quint64 d = quint64(Currency::Scale) / 10; d > 0; d /= 10)
            *p++ = char('0' + frac / d % 10);
        m_t.append(b, p - b);
    }
    QString texto() const { return u'{' + QString::fromLatin1(m_t) + u'}'; }

private:
    void separa()
    {
        if (!m_t.isEmpty())
            m_t += ',';
    }
    QByteArray m_t;
};

struct LinhaRetorno {
    int iTitulo = 0, iParcela = 0;
    Currency vTx, vJuros, vMulta, vDesconto;
    QVariant dCredito, vCredito, vPago, iOcorrencia, nNosso;
    // What the payer paid: as the return gives it (Vlr_Pago); from a program
    // that sends the credit alone, the credit with the bank's fee. 0: the
    // return gives no amount, and no payment was read.
    Currency pago() const
    {
        const Currency p = vPago.isValid() && !vPago.isNull() ? vPago.value<Currency>() : Currency();
        if (p > Currency())
            return p;
        const Currency c = vCredito.isValid() && !vCredito.isNull() ? vCredito.value<Currency>() : Currency();
        return c > Currency() ? c + vTx : Currency();
    }
    // What the bank credited the account: as the return gives it, else what
    // was paid less the bank's fee.
    Currency creditado() const
    {
        const Currency c = vCredito.isValid() && !vCredito.isNull() ? vCredito.value<Currency>() : Currency();
        return c > Currency() ? c : pago() - vTx;
    }
};

// A whole number of a column of a result, read from its text.
qint64 inteiroDe(const PgResult& r, int row, int column)
{
    if (r.isNull(row, column))
        return 0;
    qint64 v = 0;
    const char* t = PQgetvalue(r.get(), row, column);
    std::from_chars(t, t + PQgetlength(r.get(), row, column), v);
    return v;
}

// The returned titles: every reading of an instalment of the company is
// logged (Baixou 0 when it settled nothing: an instalment not open, one
// collected on another account, another slip's bank reference); an
// instalment of this account keeps its last occurrence; the first
// liquidation of an open instalment settles it on the credit date (the
// server's date when the file gives none): the account moves by what the
// bank credited, the fee, interest, fine and discount are kept apart, and
// what the payer paid toward the net value (the amount paid without the
// interest and the fine, with the discount) short of it opens a remainder
// instalment, as a settlement at the form does. A liquidation whose return
// gives no amount paid settles nothing: 0,00 is no payment, and it is left
// for a settlement by hand.
Args fCNAB_ProcRetorno(Session& s, const Args& args)
{
    const qint64 empresa = argInt(args, 0);
    const int conta = int(argInt(args, 1));
    confereChamada(s, empresa, kModuloRetorno);
    const QString banco = bancoDaConta(s, conta);
    if (args.size() <= 3 || args[3].isNull() || args[3].toPacketBytes().isEmpty())
        return {Value::boolean(false)};
    const DataPacket pacote = args[3].toPacket();
    const auto campo = [&pacote](const char* nome) { return pacote.fieldIndex(QString::fromLatin1(nome)); };
    const int cTit = campo("ID_Titulo"), cParc = campo("Parcela"), cTx = campo("Vlr_TxBancoBx"),
              cJuros = campo("Vlr_JurosBx"), cDesc = campo("Vlr_DescontoBx"), cDCred = campo("Dta_Credito"),
              cVCred = campo("Vlr_Credito"), cOcor = campo("ID_BancOcorrencia"), cNosso = campo("Nosso_Numero"),
              cPago = campo("Vlr_Pago"), cMulta = campo("Vlr_MultaBx");
    if (cTit < 0 || cParc < 0)
        raiseUserMessage(QStringLiteral("A lista de títulos do retorno não traz ID_Titulo e Parcela. Atualize o programa e"
                                        " tente novamente."));
    const qsizetype nLinhas = qsizetype(pacote.rows.size());
    QList<LinhaRetorno> linhas;
    linhas.reserve(nLinhas);
    QList<int> ocors; // the occurrence of each line, 0 for none
    ocors.reserve(nLinhas);
    ArrayTexto aTits(nLinhas), aParcs(nLinhas);
    for (const Row& r : pacote.rows) {
        const auto val = [&r](int c) { return c >= 0 ? r.value(c) : QVariant(); };
        LinhaRetorno l;
        l.iTitulo = val(cTit).toInt();
        l.iParcela = val(cParc).toInt();
        l.vTx = moeda(val(cTx));
        l.vJuros = moeda(val(cJuros));
        l.vMulta = moeda(val(cMulta));
        l.vDesconto = moeda(val(cDesc));
        l.vPago = val(cPago);
        l.dCredito = val(cDCred);
        l.vCredito = val(cVCred);
        l.iOcorrencia = val(cOcor);
        l.nNosso = val(cNosso);
        const int ocor = l.iOcorrencia.isNull() || l.iOcorrencia.toInt() <= 0 ? 0 : l.iOcorrencia.toInt();
        aTits.inteiro(l.iTitulo);
        aParcs.inteiro(l.iParcela);
        ocors << ocor;
        linhas << std::move(l);
    }
    QSqlDatabase& db = s.database();
    // The file names a few of the company's instalments, each by its key:
    // the statements below look each one up by its key (a nested loop over
    // the list). The planner, priced for pages on disk, would rather hash the
    // whole of Tit_Parcelas and Titulos for a list of thousands, which costs
    // several times more on tables held in memory, and grows with the tables,
    // not with the file. For this call's transaction only.
    pgExec(db, QStringLiteral("SET LOCAL enable_hashjoin = off"));
    pgExec(db, QStringLiteral("SET LOCAL enable_mergejoin = off"));
    // The occurrences the file names (a few) and their operations, from the
    // bank's catalogue (never the workstation's word for them).
    QSet<int> nomeadas(ocors.cbegin(), ocors.cend());
    nomeadas.remove(0);
    QHash<int, int> catalogo;
    if (!nomeadas.isEmpty()) {
        ArrayTexto ids(nomeadas.size());
        for (int o : std::as_const(nomeadas))
            ids.inteiro(o);
        const PgResult c = pgExec(db, QStringLiteral("SELECT ID_BancOcorrencia, COALESCE(Tipo_Operacao, 0) FROM"
                                                     " Banc_Ocorrencias WHERE ID_BancOcorrencia = ANY ($1::integer[])"
                                                     " AND Cod_Banco = $2 AND Tipo_Ocorrencia = 2"),
                                  {ids.texto(), banco});
        for (int i = 0; i < c.rowCount(); ++i)
            catalogo.insert(int(inteiroDe(c, i, 0)), int(inteiroDe(c, i, 1)));
    }
    // The instalments locked.
    const PgResult base = pgExec(
        db,
        QStringLiteral("SELECT L.Ordem, TP.Status, TP.Vlr_Liquido, CURRENT_DATE, COALESCE(TP.Nosso_Numero, 0),"
                       " TP.ID_CtaOrigem IS NOT DISTINCT FROM $4"
                       " FROM (SELECT generate_series(1, cardinality($1::integer[])) AS Ordem, unnest($1::integer[]) AS Tit,"
                       " unnest($2::integer[]) AS Parc) L"
                       " JOIN Tit_Parcelas TP ON TP.ID_Titulo = L.Tit AND TP.Parcela = L.Parc"
                       " JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo AND T.ID_Empresa = $3 AND T.Tipo_Titulo = 1"
                       " ORDER BY L.Ordem FOR UPDATE OF TP"),
        {aTits.texto(), aParcs.texto(), empresa, conta});
    const QDate hoje = base.rowCount() > 0 ? base.value(0, 3).toDate() : QDate();
    // Each logged line: its packet line, its occurrence (-1: none) and
    // operation by the catalogue, whether it settled; a settlement's date and
    // amount.
    struct Lido {
        int iLinha, iOcor, iOper;
        bool bBaixou;
        QDate dBaixa;
        Currency vBaixa;
    };
    std::vector<Lido> lidos;
    lidos.reserve(size_t(base.rowCount()));
    QHash<QPair<int, int>, int> ultimaOcorrencia;
    ultimaOcorrencia.reserve(base.rowCount());
    QSet<QPair<int, int>> baixadas;
    baixadas.reserve(base.rowCount());
    QHash<QDate, Currency> porDia;
    // Settlements that may leave a remainder: the net value beside what the
    // payer paid toward it.
    struct Restante {
        int iTitulo, iParcela;
        QDate dBaixa;
        Currency vRecebido, vLiquido;
    };
    QList<Restante> restantes;
    // The liquidations that settled nothing (an instalment not open, of
    // another account or of nobody in the company, another slip's bank
    // reference, the same instalment twice): money received that nothing
    // took, which the result report lists.
    QStringList semBaixa;
    QStringList linhasSemBaixa; // their lines in the packet (1 the first), as semBaixa lists them
    const auto nossoConfere = cobranca::fConfereNossoNumero(banco);
    std::vector<bool> lidas(size_t(linhas.size()), false);
    QList<int> bTit; // the titles settled, in the order of their settlements
    for (int i = 0; i < base.rowCount(); ++i) {
        const int linha = int(inteiroDe(base, i, 0) - 1);
        lidas[size_t(linha)] = true;
        const LinhaRetorno& l = linhas[linha];
        const QPair<int, int> chave(l.iTitulo, l.iParcela);
        const auto noCatalogo = catalogo.constFind(ocors[linha]);
        const int ocor = noCatalogo != catalogo.cend() ? noCatalogo.key() : -1; // -1: none
        const int oper = noCatalogo != catalogo.cend() ? noCatalogo.value() : 0;
        // A liquidation whose bank reference number is not the instalment's
        // (in the bank's own shape of it) paid another slip: it is logged and
        // settles nothing. An instalment without a number of its own (the
        // bank numbers the wallet's slips) is settled whatever number the
        // bank gives it.
        const qint64 nossoLido = l.nNosso.isNull() ? 0 : l.nNosso.toLongLong();
        const qint64 nossoParcela = inteiroDe(base, i, 4);
        const bool confere = nossoLido == 0 || nossoParcela == 0
                             || nossoConfere(nossoLido, nossoParcela);
        // An instalment the company collects on another account is logged
        // with this account and keeps its own occurrence: this return
        // settles nothing of it.
        const bool naConta = *PQgetvalue(base.get(), i, 5) == 't';
        const Currency pago = l.pago();
        const bool baixa = oper == 2 && inteiroDe(base, i, 1) == 0 && !baixadas.contains(chave) && confere && naConta
                           && pago > Currency();
        Lido lido{linha, ocor, oper, baixa, {}, {}};
        if (ocor >= 0 && naConta)
            ultimaOcorrencia.insert(chave, ocor);
        if (!baixa && oper == 2) {
            semBaixa << QStringLiteral("%1/%2").arg(l.iTitulo).arg(l.iParcela);
            linhasSemBaixa << QString::number(linha + 1);
        }
        if (baixa) {
            baixadas.insert(chave);
            const Currency liquido = moeda(base.value(i, 2));
            lido.dBaixa = l.dCredito.isValid() && !l.dCredito.isNull() ? l.dCredito.toDate() : hoje;
            lido.vBaixa = l.creditado();
            bTit << l.iTitulo;
            porDia[lido.dBaixa] += lido.vBaixa;
            restantes.append({l.iTitulo, l.iParcela, lido.dBaixa, pago - l.vJuros - l.vMulta + l.vDesconto, liquido});
        }
        lidos.push_back(lido);
    }
    // Lines of no instalment of the company: a liquidation by the bank's
    // catalogue is listed too.
    for (int i = 0; i < linhas.size(); ++i) {
        if (!lidas[size_t(i)] && catalogo.value(ocors[i], 0) == 2) {
            semBaixa << QStringLiteral("%1/%2").arg(linhas[i].iTitulo).arg(linhas[i].iParcela);
            linhasSemBaixa << QString::number(i + 1);
        }
    }
    // Receipt numbers of the company, one per settlement, taken at once.
    QVariant primeiro;
    if (!bTit.isEmpty())
        primeiro = pgExec(db, QStringLiteral("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo)"
                                             " VALUES ($1, 'ID_Recibo', $2) ON CONFLICT (ID_Empresa, Campo)"
                                             " DO UPDATE SET ID_Campo = Nro_Seq.ID_Campo + $2"
                                             " RETURNING ID_Campo - $2 + 1"),
                          {empresa, qint64(bTit.size())})
                       .value(0, 0);
    if (!lidos.empty()) {
        // The log of every line; then the settlements and their movements in
        // one statement over the settled lines alone, each with its date,
        // amount, receipt number (in the file's order) and the instalment's
        // last occurrence (one write of the row).
        const qsizetype n = qsizetype(lidos.size()), nb = qsizetype(bTit.size());
        ArrayTexto tit(n), parc(n), ocor(n), oper(n), nosso(n), dCred(n), vCred(n), tx(n), juros(n), desc(n),
            baixou(n), vPago(n), multa(n);
        ArrayTexto bTits(nb), bParcs(nb), bDatas(nb), bValores(nb), bTx(nb), bJuros(nb), bDesc(nb), bOcor(nb), bRecibo(nb),
            bMulta(nb);
        qint64 proximoRecibo = primeiro.toLongLong();
        for (const Lido& lido : lidos) {
            const LinhaRetorno& l = linhas[lido.iLinha];
            tit.inteiro(l.iTitulo);
            parc.inteiro(l.iParcela);
            lido.iOcor >= 0 ? ocor.inteiro(lido.iOcor) : ocor.nulo();
            oper.inteiro(lido.iOper);
            nosso.inteiro(l.nNosso);
            l.dCredito.isNull() ? dCred.nulo() : dCred.data(l.dCredito.toDate());
            l.vCredito.isNull() || !l.vCredito.isValid() ? vCred.nulo() : vCred.valor(moeda(l.vCredito));
            tx.valor(l.vTx);
            juros.valor(l.vJuros);
            desc.valor(l.vDesconto);
            baixou.inteiro(lido.bBaixou ? 1 : 0);
            const Currency pago = l.pago();
            pago > Currency() ? vPago.valor(pago) : vPago.nulo();
            multa.valor(l.vMulta);
            if (!lido.bBaixou)
                continue;
            bTits.inteiro(l.iTitulo);
            bParcs.inteiro(l.iParcela);
            bDatas.data(lido.dBaixa);
            bValores.valor(lido.vBaixa);
            bTx.valor(l.vTx);
            bJuros.valor(l.vJuros);
            bMulta.valor(l.vMulta);
            bDesc.valor(l.vDesconto);
            bRecibo.inteiro(proximoRecibo++);
            const auto ultima = ultimaOcorrencia.constFind({l.iTitulo, l.iParcela});
            if (ultima != ultimaOcorrencia.cend()) {
                bOcor.inteiro(*ultima);
                ultimaOcorrencia.erase(ultima);
            } else {
                bOcor.nulo();
            }
        }
        pgExec(db, QStringLiteral("INSERT INTO Tit_ParcOcorrencias (ID_Titulo, Parcela, ID_CtaBancaria, ID_BancOcorrencia,"
                                  " Tipo_Operacao, Nosso_Numero, Dta_Credito, Vlr_Credito, Vlr_TxBancoBx, Vlr_JurosBx,"
                                  " Vlr_DescontoBx, Baixou, ID_Usu_Cad, Vlr_Pago, Vlr_MultaBx)"
                                  " SELECT L.Tit, L.Parc, $12, L.Ocor, L.Oper, L.Nosso, L.DCred, L.VCred, L.Tx, L.Juros,"
                                  " L.Descto, L.Baixou, $13, L.Pago, L.Multa FROM (SELECT unnest($1::integer[]) AS Tit,"
                                  " unnest($2::integer[]) AS Parc, unnest($3::integer[]) AS Ocor, unnest($4::integer[]) AS Oper,"
                                  " unnest($5::bigint[]) AS Nosso, unnest($6::date[]) AS DCred, unnest($7::numeric[]) AS VCred,"
                                  " unnest($8::numeric[]) AS Tx, unnest($9::numeric[]) AS Juros, unnest($10::numeric[])"
                                  " AS Descto, unnest($11::integer[]) AS Baixou, unnest($14::numeric[]) AS Pago,"
                                  " unnest($15::numeric[]) AS Multa) L"),
               {tit.texto(), parc.texto(), ocor.texto(), oper.texto(), nosso.texto(), dCred.texto(), vCred.texto(),
                tx.texto(), juros.texto(), desc.texto(), baixou.texto(), conta, s.user().id, vPago.texto(),
                multa.texto()});
        if (nb > 0)
            pgExec(db, QStringLiteral("WITH B AS (UPDATE Tit_Parcelas TP SET Status = 1, Dta_Baixa = L.Dta,"
                                      " Vlr_Operacao = L.Valor, ID_CtaOperacao = $10, Vlr_TxBancoBx = L.Tx,"
                                      " Vlr_JurosBx = L.Juros, Vlr_MultaBx = L.Multa, Vlr_DescontoBx = L.Descto,"
                                      " ID_Usu_Baixa = $11, ID_Recibo = L.Recibo,"
                                      " ID_BancOcorrencia = COALESCE(L.Ocor, TP.ID_BancOcorrencia)"
                                      " FROM (SELECT unnest($1::integer[]) AS Tit, unnest($2::integer[]) AS Parc,"
                                      " unnest($3::date[]) AS Dta, unnest($4::numeric[]) AS Valor, unnest($5::numeric[]) AS Tx,"
                                      " unnest($6::numeric[]) AS Juros, unnest($7::numeric[]) AS Descto,"
                                      " unnest($8::integer[]) AS Ocor, unnest($9::bigint[]) AS Recibo,"
                                      " unnest($13::numeric[]) AS Multa) L"
                                      " WHERE TP.ID_Titulo = L.Tit AND TP.Parcela = L.Parc"
                                      " RETURNING TP.ID_Titulo, TP.Parcela, L.Dta, L.Valor, L.Recibo)"
                                      " INSERT INTO Cta_BancMovimentos (ID_Empresa, ID_CtaBancaria, Dta_Movimento, Operacao,"
                                      " Vlr_Movimento, ID_Titulo, Parcela, ID_Recibo, ID_Usu_Cad)"
                                      " SELECT $12, $10, B.Dta, '+', B.Valor, B.ID_Titulo, B.Parcela, B.Recibo, $11 FROM B"),
                   {bTits.texto(), bParcs.texto(), bDatas.texto(), bValores.texto(), bTx.texto(), bJuros.texto(),
                    bDesc.texto(), bOcor.texto(), bRecibo.texto(), conta, s.user().id, empresa, bMulta.texto()});
    }
    // The last occurrence of the instalments that did not settle.
    if (!ultimaOcorrencia.isEmpty()) {
        QList<QVariant> oTit, oParc, oOcor;
        for (auto it = ultimaOcorrencia.cbegin(); it != ultimaOcorrencia.cend(); ++it) {
            oTit << it.key().first;
            oParc << it.key().second;
            oOcor << it.value();
        }
        pgExec(db, QStringLiteral("UPDATE Tit_Parcelas TP SET ID_BancOcorrencia = L.Ocor FROM unnest($1::integer[],"
                                  " $2::integer[], $3::integer[]) AS L (Tit, Parc, Ocor)"
                                  " WHERE TP.ID_Titulo = L.Tit AND TP.Parcela = L.Parc"),
               {textoArray(oTit), textoArray(oParc), textoArray(oOcor)});
    }
    if (!bTit.isEmpty()) {
        for (auto it = porDia.cbegin(); it != porDia.cend(); ++it)
            pMoveSaldoConta(s, conta, it.key(), it.value());
        for (const Restante& r : restantes)
            pAbreParcelaRestante(s, r.iTitulo, r.iParcela, r.dBaixa, r.vRecebido, r.vLiquido);
        // The titles settled whole close (a title with an instalment left
        // open stays as it was: open).
        ArrayTexto titulos(bTit.size());
        for (int t : bTit)
            titulos.inteiro(t);
        pgExec(db, QStringLiteral("UPDATE Titulos T SET Status = 1 FROM unnest($1::integer[]) AS L (Tit)"
                                  " WHERE T.ID_Titulo = L.Tit AND T.Status <> 1 AND NOT EXISTS (SELECT 1 FROM Tit_Parcelas TP"
                                  " WHERE TP.ID_Titulo = T.ID_Titulo AND TP.Status = 0)"),
               {titulos.texto()});
    }
    // After the answer an older program reads, the liquidations that settled
    // nothing, "title/instalment" separated by ";", and their lines in the
    // packet: an instalment named twice is settled by one line only.
    return {Value::boolean(true), Value::text(semBaixa.join(u';')), Value::text(linhasSemBaixa.join(u';'))};
}

} // namespace

Args fPesqTitulosRemessa(Session& s, const Params& filtro, qint64 iEmpresa)
{
    checkModuleRights(s, {kModuloRemessa}, {opAcesso});
    const QVariant conta = fValorFiltro(filtro, "ID_CtaOrigem");
    if (!conta.isValid())
        raiseUserMessage(QStringLiteral("É obrigatório o preenchimento da conta bancária."));
    QStringList onde = {QStringLiteral("T.ID_Empresa = $1"), QStringLiteral("TP.ID_CtaOrigem = $2"),
                        QStringLiteral("T.Tipo_Titulo = 1"), QStringLiteral("TP.Situacao = 1"),
                        QStringLiteral("TP.Status = 0")};
    QList<QVariant> valores = {iEmpresa, conta.toInt()};
    const auto liga = [&valores](const QVariant& v) {
        valores.append(v);
        return QStringLiteral("$%1").arg(valores.size());
    };
    const int tipo = fValorFiltro(filtro, "Filtro").toInt();
    bool algum = false;
    if (tipo == 0) {
        const QDate inicio = fDataFiltro(filtro, "Dta_Inicio");
        const QDate fim = fDataFiltro(filtro, "Dta_Final");
        if (!inicio.isValid() && fim.isValid())
            raiseUserMessage(QStringLiteral("É obrigatório o preenchimento da data do início do filtro"));
        if (inicio.isValid() && !fim.isValid())
            raiseUserMessage(QStringLiteral("É obrigatório o preenchimento da data final do filtro"));
        if (inicio.isValid()) {
            if (fim < inicio)
                raiseUserMessage(QStringLiteral("A data início do filtro não pode ser maior que a data final."));
            onde << QStringLiteral("TP.Dta_Vencimento BETWEEN ") + liga(inicio) + QStringLiteral(" AND ") + liga(fim);
            algum = true;
        }
    } else if (tipo >= 1 && tipo <= 3) {
        const QString col = tipo == 2 ? QStringLiteral("TP.ID_LoteFatura") : QStringLiteral("T.Nro_Docto");
        const QVariant ini = inteiroFiltro(filtro, "Nro_Inicio");
        const QVariant fim = inteiroFiltro(filtro, "Nro_Final");
        if (ini.isValid()) {
            if (fim.isValid()) {
                if (fim.toLongLong() < ini.toLongLong())
                    raiseUserMessage(QStringLiteral("O número inicial não pode ser maior que o número final."));
                onde << col + QStringLiteral(" BETWEEN ") + liga(ini) + QStringLiteral(" AND ") + liga(fim);
            } else {
                onde << col + QStringLiteral(" = ") + liga(ini);
            }
            if (tipo == 3)
                onde << QStringLiteral("T.Orig_Registro = 2");
            algum = true;
        }
    } else {
        raiseUserMessage(QStringLiteral("Filtro de pesquisa desconhecido: %1.").arg(tipo));
    }
    if (!algum)
        raiseUserMessage(QStringLiteral("Informe o que deseja pesquisar."));
    const QString ordem = colunaOrdemRemessa(fValorFiltro(filtro, "Ordem"));
    return {Value::packet(pgAnswerPacket(
        s, s.connection(DbRole::Reader),
        QStringLiteral(
            "SELECT T.ID_Empresa, T.ID_Titulo, T.Nro_Docto, TP.Parcela, CAST(P.Nome AS varchar(60)) AS Nome_Cliente,"
            " TP.Dta_Vencimento, TP.Dta_Emissao, BC.Cod_Carteira, BC.Cod_Variacao, TP.Nosso_Numero, TP.Vlr_Liquido,"
            " COALESCE(BC.Vlr_TxBancoBx, 0) AS Vlr_TxBancoBx, TP.Vlr_Parcela, TP.Vlr_Juros, TP.Vlr_Multa, TP.Vlr_Desconto,"
            " TP.Vlr_TxAdm, P.Tipo_Pessoa, P.Tipo_End, P.Endereco, P.End_Nro, P.Bairro, P.Complemento, P.Cep, P.UF,"
            " CAST(M.Nome AS varchar(50)) AS Nome_Municipio, CAST(P.Nro_Docto AS varchar(15)) AS CNPJ, P.Email, P.Fone1,"
            " TP.ID_LoteFatura, COALESCE(BC.Aceite_Docto, 0) AS Aceite_Docto, COALESCE(BC.Impr_Boleto, 0) AS Impr_Boleto,"
            " COALESCE(TP.ID_EspecieDocumento, BC.ID_EspecieDocumento) AS ID_EspecieDocumento, T.Orig_Registro,"
            " COALESCE(BC.Com_Registro, 0) AS Com_Registro, CObs.Email_Financeiro AS Email_Copia"
            " FROM Tit_Parcelas TP JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo"
            " LEFT JOIN Pessoas P ON P.ID_Pessoa = T.ID_Pessoa"
            " LEFT JOIN Cli_Obs CObs ON CObs.ID_Cliente = T.ID_Pessoa"
            " LEFT JOIN Municipios M ON M.Cod_Municipio = P.Cod_Municipio"
            " LEFT JOIN Banc_Carteiras BC ON BC.ID_Carteira = TP.ID_Carteira WHERE ")
            + onde.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ") + ordem
            + QStringLiteral(", T.ID_Titulo, TP.Parcela"),
        valores))};
}

void registerCNAB(Registry& registry)
{
    // The bank classes answer how each bank's return gives its nosso número;
    // registered once, before any session runs.
    cobranca::registraBancos();
    registry.addMethod(kClasse, QStringLiteral("fCNAB_NroRemessa"), fCNAB_NroRemessa);
    registry.addMethod(kClasse, QStringLiteral("fCNAB_NossoNumeros"), fCNAB_NossoNumeros);
    registry.addMethod(kClasse, QStringLiteral("fCNAB_MarcaRemessa"), fCNAB_MarcaRemessa);
    registry.addMethod(kClasse, QStringLiteral("fCNAB_ProcRetorno"), fCNAB_ProcRetorno);
}

} // namespace vemo::server
