#include "UNFRegras.h"

#include "platform/data/ClientDataSet.h"

namespace vemo::finance {

namespace {

QVariant numero(const QString& s)
{
    bool ok = false;
    const qint64 v = QString(s).remove(u'.').remove(u',').trimmed().toLongLong(&ok);
    return ok ? QVariant(v) : QVariant();
}

} // namespace

FiltroNF fFiltroNFEmitidas(const PesquisaNF& p)
{
    FiltroNF f;
    bool condicao = false;
    switch (p.Tipo) {
    case TipoPesquisaNF::DataEmissao:
    case TipoPesquisaNF::DataFatura:
        if (p.Inicio.isValid() && p.Fim.isValid()) {
            if (p.Fim < p.Inicio) {
                f.Recusa = QStringLiteral("A data início do filtro não pode ser maior que a data final.");
                return f;
            }
            const bool emissao = p.Tipo == TipoPesquisaNF::DataEmissao;
            f.Filtro.add(emissao ? QStringLiteral("Dta_EmissaoInicial") : QStringLiteral("Dta_FaturaInicial"),
                         FieldType::Date, p.Inicio);
            f.Filtro.add(emissao ? QStringLiteral("Dta_EmissaoFinal") : QStringLiteral("Dta_FaturaFinal"),
                         FieldType::Date, p.Fim);
            condicao = true;
        }
        break;
    case TipoPesquisaNF::NumeroRPS:
    case TipoPesquisaNF::NumeroNFe: {
        const QVariant ini = numero(p.NumeroInicial), fim = numero(p.NumeroFinal);
        if (p.Cliente == 0 && !ini.isValid()) {
            f.Recusa = QStringLiteral("É obrigatório o preenchimento dos números.");
            return f;
        }
        if (ini.isValid() && fim.isValid() && fim.toLongLong() < ini.toLongLong()) {
            f.Recusa = QStringLiteral("O número inicial não pode ser maior que o número final.");
            f.Foco = 1;
            return f;
        }
        if (ini.isValid()) {
            const QString base = p.Tipo == TipoPesquisaNF::NumeroRPS ? QStringLiteral("Cod_NF") : QStringLiteral("Cod_NFe");
            f.Filtro.add(base + QStringLiteral("Inicial"), FieldType::Integer, ini);
            f.Filtro.add(base + QStringLiteral("Final"), FieldType::Integer, fim.isValid() ? fim : ini);
            condicao = true;
        }
        break;
    }
    }
    if (p.Cliente > 0) {
        f.Filtro.add(QStringLiteral("ID_Cliente"), FieldType::Integer, p.Cliente);
        condicao = true;
    }
    if (!condicao) {
        f.Filtro.clear();
        f.Recusa = QStringLiteral("Informe o que deseja pesquisar.");
        return f;
    }
    if (p.Canceladas)
        f.Filtro.add(QStringLiteral("Canceladas"), FieldType::Integer, 1);
    f.Filtro.add(QStringLiteral("ID_Empresa"), FieldType::Integer, p.Empresa);
    return f;
}

TotaisNF fTotaisNF(const ClientDataSet* Cds)
{
    TotaisNF t;
    if (!Cds || !Cds->Active())
        return t;
    const auto idx = [Cds](const char* c) {
        const Field* f = Cds->FindField(QString::fromLatin1(c));
        return f ? f->Index() : -1;
    };
    const auto moeda = [Cds](int row, int i) {
        return i < 0 ? Currency() : Cds->valueAt(row, i).value<Currency>();
    };
    const auto retido = [Cds](int row, int i) { return i >= 0 && Cds->valueAt(row, i).toInt() == 0; };
    const int total = idx("Vlr_Total"), liq = idx("Vlr_Liquido"), iss = idx("Vlr_ISS"), ir = idx("Vlr_IR"),
              pis = idx("Vlr_PIS"), cof = idx("Vlr_Cofins"), csll = idx("Vlr_CSLL"), inss = idx("Vlr_INSS"),
              dIss = idx("Deducao_ISS"), dIr = idx("Deducao_IR"), dPcc = idx("Deducao_PCC"), dInss = idx("Deducao_INSS");
    t.Qtde = Cds->RecordCount();
    for (int r = 0; r < t.Qtde; ++r) {
        t.Total += moeda(r, total);
        t.Liquido += moeda(r, liq);
        if (retido(r, dIss))
            t.ISS += moeda(r, iss);
        if (retido(r, dIr))
            t.IR += moeda(r, ir);
        if (retido(r, dPcc))
            t.PCC += moeda(r, pis) + moeda(r, cof) + moeda(r, csll);
        if (retido(r, dInss))
            t.INSS += moeda(r, inss);
    }
    return t;
}

QString fRecusaDataCancelamento(const QDate& dCanc, const QDate& dCad, const QDate& dEmissao, int iStatus,
                                const QDate& dTrabalho)
{
    if (!dCanc.isValid())
        return QStringLiteral("É obrigatório o preenchimento da data do cancelamento.");
    if (dCad.isValid() && dCanc < dCad)
        return QStringLiteral("A data do cancelamento não pode ser menor que a data de cadastro.");
    if (iStatus != 1 && dEmissao.isValid() && dCanc < dEmissao)
        return QStringLiteral("A data do cancelamento não pode ser menor que a data de emissão.");
    if (dCanc > dTrabalho)
        return QStringLiteral("A data do cancelamento não pode ser maior que a data do sistema.");
    return {};
}

} // namespace vemo::finance
