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
// the lock of the account's settings row; the counter is the answer.
Args fCNAB_MarcaRemessa(Session& s, const Args& args)
{
    const qint64 empresa = argInt(args, 0);
    const int conta = int(argInt(args, 1));
    confereChamada(s, empresa, kModuloRemessa);
    const QString banco = bancoDaConta(s, conta);
    const Parcelas p = parcelasDoPacote(args, 2);
    QSqlDatabase& db = s.database();
    const PgResult cfg = pgExec(db, QStringLiteral("SELECT Nro_RemessaDia, Dta_Remessa, CURRENT_DATE FROM Cta_BancCfg"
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
    pgExec(db, QStringLiteral("UPDATE Cta_BancCfg SET Nro_RemessaDia = $2, Dta_Remessa = CURRENT_DATE"
                              " WHERE ID_CtaBancaria = $1"),
           {conta, contador});
    return {Value::int32(contador)};
}

// --- Return -------------------------------------------------------------------------------------

Currency moeda(const QVariant& v)
{
    return !v.isValid() || v.isNull() ? Currency() : v.value<Currency>();
}

struct LinhaRetorno {
    int iTitulo = 0, iParcela = 0;
    Currency vTx, vJuros, vDesconto;
    QVariant dCredito, vCredito, iOcorrencia, nNosso;
};

// The returned titles: every reading of an instalment of the company is
// logged (Baixou 0 when it settled nothing: an instalment not open, one
// collected on another account, another slip's bank reference); an
// instalment of this account keeps its last occurrence; the first
// liquidation of an open instalment settles it on the credit date (the
// server's date when the file gives none) with the credited amount (else the
// net value with interest, less discount and fee); what it paid short of the
// net value opens a remainder instalment, as a settlement at the form does.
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
              cVCred = campo("Vlr_Credito"), cOcor = campo("ID_BancOcorrencia"), cNosso = campo("Nosso_Numero");
    if (cTit < 0 || cParc < 0)
        raiseUserMessage(QStringLiteral("A lista de títulos do retorno não traz ID_Titulo e Parcela. Atualize o programa e"
                                        " tente novamente."));
    QList<LinhaRetorno> linhas;
    QList<QVariant> tits, parcs, ocors;
    for (const Row& r : pacote.rows) {
        const auto val = [&r](int c) { return c >= 0 ? r.value(c) : QVariant(); };
        LinhaRetorno l;
        l.iTitulo = val(cTit).toInt();
        l.iParcela = val(cParc).toInt();
        l.vTx = moeda(val(cTx));
        l.vJuros = moeda(val(cJuros));
        l.vDesconto = moeda(val(cDesc));
        l.dCredito = val(cDCred);
        l.vCredito = val(cVCred);
        l.iOcorrencia = val(cOcor);
        l.nNosso = val(cNosso);
        linhas << l;
        tits << l.iTitulo;
        parcs << l.iParcela;
        ocors << (l.iOcorrencia.isNull() || l.iOcorrencia.toInt() <= 0 ? QVariant() : QVariant(l.iOcorrencia.toInt()));
    }
    QSqlDatabase& db = s.database();
    // The instalments locked, the occurrence and its operation from the
    // bank's catalogue (never the workstation's word for it).
    const PgResult base = pgExec(
        db,
        QStringLiteral("SELECT L.Ordem, TP.Status, TP.Vlr_Liquido, O.ID_BancOcorrencia, COALESCE(O.Tipo_Operacao, 0),"
                       " CURRENT_DATE, COALESCE(TP.Nosso_Numero, 0), TP.ID_CtaOrigem IS NOT DISTINCT FROM $6"
                       " FROM unnest($1::integer[], $2::integer[], $3::integer[]) WITH ORDINALITY AS L (Tit, Parc, Ocor, Ordem)"
                       " JOIN Tit_Parcelas TP ON TP.ID_Titulo = L.Tit AND TP.Parcela = L.Parc"
                       " JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo AND T.ID_Empresa = $4 AND T.Tipo_Titulo = 1"
                       " LEFT JOIN Banc_Ocorrencias O ON O.ID_BancOcorrencia = L.Ocor AND O.Cod_Banco = $5"
                       " AND O.Tipo_Ocorrencia = 2"
                       " ORDER BY L.Ordem FOR UPDATE OF TP"),
        {textoArray(tits), textoArray(parcs), textoArray(ocors), empresa, banco, conta});
    QList<QVariant> lTit, lParc, lOcor, lOper, lNosso, lDCred, lVCred, lTx, lJuros, lDesc, lBaixou;
    QList<QVariant> bTit, bParc, bData, bValor, bTx, bJuros, bDesc;
    QHash<QPair<int, int>, QVariant> ultimaOcorrencia;
    QSet<QPair<int, int>> baixadas;
    QHash<QDate, Currency> porDia;
    // Settlements that may leave a remainder: the net value beside what the
    // liquidation paid toward it (the credit without the bank's interest).
    struct Restante {
        int iTitulo, iParcela;
        QDate dBaixa;
        Currency vOperacao, vTaxa, vDesconto, vLiquido;
    };
    QList<Restante> restantes;
    // The liquidations that settled nothing (an instalment not open, of
    // another account or of nobody in the company, another slip's bank
    // reference, the same instalment twice): money received that nothing
    // took, which the result report lists.
    QStringList semBaixa;
    QStringList linhasSemBaixa; // their lines in the packet (1 the first), as semBaixa lists them
    QSet<int> lidas;
    for (int i = 0; i < base.rowCount(); ++i) {
        lidas.insert(int(base.value(i, 0).toLongLong()));
        const LinhaRetorno& l = linhas[int(base.value(i, 0).toLongLong() - 1)];
        const QPair<int, int> chave(l.iTitulo, l.iParcela);
        const int oper = base.value(i, 4).toInt();
        // A liquidation whose bank reference number is not the instalment's
        // (in the bank's own shape of it) paid another slip: it is logged and
        // settles nothing. An instalment without a number of its own (the
        // bank numbers the wallet's slips) is settled whatever number the
        // bank gives it.
        const qint64 nossoLido = l.nNosso.isNull() ? 0 : l.nNosso.toLongLong();
        const qint64 nossoParcela = base.value(i, 6).toLongLong();
        const bool confere = nossoLido == 0 || nossoParcela == 0
                             || cobranca::fNossoNumeroConfere(banco, nossoLido, nossoParcela);
        // An instalment the company collects on another account is logged
        // with this account and keeps its own occurrence: this return
        // settles nothing of it.
        const bool naConta = base.value(i, 7).toBool();
        const bool baixa = oper == 2 && base.value(i, 1).toInt() == 0 && !baixadas.contains(chave) && confere && naConta;
        lTit << l.iTitulo;
        lParc << l.iParcela;
        lOcor << base.value(i, 3);
        lOper << oper;
        lNosso << (l.nNosso.isNull() ? QVariant() : QVariant(l.nNosso.toLongLong()));
        lDCred << l.dCredito;
        lVCred << (l.vCredito.isNull() ? QVariant() : QVariant::fromValue(moeda(l.vCredito)));
        lTx << QVariant::fromValue(l.vTx);
        lJuros << QVariant::fromValue(l.vJuros);
        lDesc << QVariant::fromValue(l.vDesconto);
        lBaixou << (baixa ? 1 : 0);
        if (!base.isNull(i, 3) && naConta)
            ultimaOcorrencia.insert(chave, base.value(i, 3));
        if (!baixa && oper == 2) {
            semBaixa << QStringLiteral("%1/%2").arg(l.iTitulo).arg(l.iParcela);
            linhasSemBaixa << base.text(i, 0);
        }
        if (!baixa)
            continue;
        baixadas.insert(chave);
        const QDate data = l.dCredito.isValid() && !l.dCredito.isNull() ? l.dCredito.toDate() : base.value(i, 5).toDate();
        const Currency valor = !l.vCredito.isNull() && l.vCredito.isValid()
                                   ? moeda(l.vCredito)
                                   : moeda(base.value(i, 2)) + l.vJuros - l.vDesconto - l.vTx;
        bTit << l.iTitulo;
        bParc << l.iParcela;
        bData << data;
        bValor << QVariant::fromValue(valor);
        bTx << QVariant::fromValue(l.vTx);
        bJuros << QVariant::fromValue(l.vJuros);
        bDesc << QVariant::fromValue(l.vDesconto);
        porDia[data] += valor;
        restantes.append({l.iTitulo, l.iParcela, data, valor - l.vJuros, l.vTx, l.vDesconto, moeda(base.value(i, 2))});
    }
    // Lines of no instalment of the company: a liquidation by the bank's
    // catalogue is listed too.
    QList<QVariant> fora, foraOcor;
    for (int i = 0; i < linhas.size(); ++i) {
        if (!lidas.contains(i + 1) && ocors.value(i).isValid() && !ocors.value(i).isNull()) {
            fora << i + 1;
            foraOcor << ocors.value(i);
        }
    }
    if (!fora.isEmpty()) {
        const PgResult liquidacoes = pgExec(
            db,
            QStringLiteral("SELECT L.Ordem FROM unnest($1::integer[], $2::integer[]) AS L (Ordem, Ocor)"
                           " JOIN Banc_Ocorrencias O ON O.ID_BancOcorrencia = L.Ocor AND O.Cod_Banco = $3"
                           " AND O.Tipo_Ocorrencia = 2 AND O.Tipo_Operacao = 2 ORDER BY L.Ordem"),
            {textoArray(fora), textoArray(foraOcor), banco});
        for (int i = 0; i < liquidacoes.rowCount(); ++i) {
            const LinhaRetorno& l = linhas[liquidacoes.value(i, 0).toInt() - 1];
            semBaixa << QStringLiteral("%1/%2").arg(l.iTitulo).arg(l.iParcela);
            linhasSemBaixa << liquidacoes.text(i, 0);
        }
    }
    if (!lTit.isEmpty())
        pgExec(db, QStringLiteral("INSERT INTO Tit_ParcOcorrencias (ID_Titulo, Parcela, ID_CtaBancaria, ID_BancOcorrencia,"
                                  " Tipo_Operacao, Nosso_Numero, Dta_Credito, Vlr_Credito, Vlr_TxBancoBx, Vlr_JurosBx,"
                                  " Vlr_DescontoBx, Baixou, ID_Usu_Cad)"
                                  " SELECT L.Tit, L.Parc, $12, L.Ocor, L.Oper, L.Nosso, L.DCred, L.VCred, L.Tx, L.Juros,"
                                  " L.Descto, L.Baixou, $13 FROM unnest($1::integer[], $2::integer[], $3::integer[],"
                                  " $4::integer[], $5::bigint[], $6::date[], $7::numeric[], $8::numeric[], $9::numeric[],"
                                  " $10::numeric[], $11::integer[]) AS L (Tit, Parc, Ocor, Oper, Nosso, DCred, VCred, Tx,"
                                  " Juros, Descto, Baixou)"),
               {textoArray(lTit), textoArray(lParc), textoArray(lOcor), textoArray(lOper), textoArray(lNosso),
                textoArray(lDCred), textoArray(lVCred), textoArray(lTx), textoArray(lJuros), textoArray(lDesc),
                textoArray(lBaixou), conta, s.user().id});
    // The last occurrence of a settled instalment goes with its settlement
    // (one write of the row); the others' by themselves.
    QList<QVariant> bOcor;
    for (int i = 0; i < bTit.size(); ++i) {
        const QPair<int, int> chave(bTit[i].toInt(), bParc[i].toInt());
        bOcor << ultimaOcorrencia.take(chave);
    }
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
        // Receipt numbers of the company, one per settlement, taken at once.
        const qint64 n = bTit.size();
        const qint64 primeiro = pgExec(db, QStringLiteral("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo)"
                                                          " VALUES ($1, 'ID_Recibo', $2) ON CONFLICT (ID_Empresa, Campo)"
                                                          " DO UPDATE SET ID_Campo = Nro_Seq.ID_Campo + $2"
                                                          " RETURNING ID_Campo - $2 + 1"),
                                        {empresa, n})
                                     .value(0, 0)
                                     .toLongLong();
        QList<QVariant> valores = {textoArray(bTit), textoArray(bParc), textoArray(bData), textoArray(bValor),
                                   textoArray(bTx), textoArray(bJuros), textoArray(bDesc), primeiro, conta, s.user().id,
                                   textoArray(bOcor)};
        const QString lista = QStringLiteral(
            "unnest($1::integer[], $2::integer[], $3::date[], $4::numeric[], $5::numeric[], $6::numeric[],"
            " $7::numeric[], $11::integer[]) WITH ORDINALITY AS L (Tit, Parc, Dta, Valor, Tx, Juros, Descto, Ocor,"
            " Ordem)");
        pgExec(db, QStringLiteral("UPDATE Tit_Parcelas TP SET Status = 1, Dta_Baixa = L.Dta, Vlr_Operacao = L.Valor,"
                                  " ID_CtaOperacao = $9, Vlr_TxBancoBx = L.Tx, Vlr_JurosBx = L.Juros,"
                                  " Vlr_DescontoBx = L.Descto, ID_Usu_Baixa = $10, ID_Recibo = $8 + L.Ordem - 1,"
                                  " ID_BancOcorrencia = COALESCE(L.Ocor, TP.ID_BancOcorrencia)"
                                  " FROM ")
                       + lista
                       + QStringLiteral(" WHERE TP.ID_Titulo = L.Tit AND TP.Parcela = L.Parc"),
               valores);
        valores << empresa;
        pgExec(db, QStringLiteral("INSERT INTO Cta_BancMovimentos (ID_Empresa, ID_CtaBancaria, Dta_Movimento, Operacao,"
                                  " Vlr_Movimento, ID_Titulo, Parcela, ID_Recibo, ID_Usu_Cad)"
                                  " SELECT $12, $9, L.Dta, '+', L.Valor, L.Tit, L.Parc, $8 + L.Ordem - 1, $10 FROM ")
                       + lista,
               valores);
        for (auto it = porDia.cbegin(); it != porDia.cend(); ++it)
            pMoveSaldoConta(s, conta, it.key(), it.value());
        for (const Restante& r : restantes)
            pAbreParcelaRestante(s, r.iTitulo, r.iParcela, r.dBaixa, r.vOperacao, r.vTaxa, r.vDesconto, r.vLiquido);
        // The titles settled whole close (a title with an instalment left
        // open stays as it was: open).
        pgExec(db, QStringLiteral("UPDATE Titulos T SET Status = 1 FROM unnest($1::integer[]) AS L (Tit)"
                                  " WHERE T.ID_Titulo = L.Tit AND T.Status <> 1 AND NOT EXISTS (SELECT 1 FROM Tit_Parcelas TP"
                                  " WHERE TP.ID_Titulo = T.ID_Titulo AND TP.Status = 0)"),
               {textoArray(bTit)});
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
