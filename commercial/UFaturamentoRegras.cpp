#include "UFaturamentoRegras.h"

#include "platform/data/Format.h"

namespace vemo {

namespace {

FiltroFaturamento recusa(const QString& sErro, const QString& sFoco)
{
    FiltroFaturamento f;
    f.erro = sErro;
    f.foco = sFoco;
    return f;
}

// A number typed in a box that takes digits and the decimal comma: its whole
// part, or nothing when the box is empty or holds no number.
std::optional<qint64> numero(const QString& sTexto)
{
    QString t = sTexto.trimmed();
    const qsizetype virgula = t.indexOf(u',');
    if (virgula >= 0)
        t.truncate(virgula);
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QVariant data(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

QStringList fItensTipoFatPedido()
{
    return {QStringLiteral("Recibo"), QStringLiteral("Notas Vendas"), QStringLiteral("Notas Parciais ")};
}

QStringList fItensFiltroFatPedido(int iTipo_Fatura)
{
    return {iTipo_Fatura == tfNotasParciais ? QStringLiteral("Data Vencimento") : QStringLiteral("Data Aprovação"),
            QStringLiteral("Número Pedido")};
}

FiltroFaturamento fFiltroFatPedidos(int iID_Empresa, int iTipo_Fatura, bool bDatas, const QDate& dInicio,
                                    const QDate& dFinal, const QString& sNumInicial, const QString& sNumFinal)
{
    FiltroFaturamento f;
    f.filtro.add(QStringLiteral("ID_Empresa"), FieldType::Integer, iID_Empresa);
    f.filtro.add(QStringLiteral("Tipo_Fatura"), FieldType::SmallInt,
                 iTipo_Fatura == tfNotasParciais ? QVariant() : QVariant(iTipo_Fatura == tfRecibo ? 0 : 1));
    QVariant inicio, fim, pedIni, pedFim;
    if (bDatas) {
        if (dFinal < dInicio)
            return recusa(QStringLiteral("A data início do filtro não pode ser maior que a data final."),
                          QStringLiteral("DtpInicio"));
        inicio = data(dInicio);
        fim = data(dFinal);
    } else {
        const auto ini = numero(sNumInicial);
        if (!ini)
            return recusa(QStringLiteral("É obrigatório o preenchimento dos números."), QStringLiteral("EdNumInicial"));
        const auto fin = numero(sNumFinal);
        if (fin && *ini > *fin)
            return recusa(QStringLiteral("O número inicial não pode ser maior que o número final."),
                          QStringLiteral("EdNumInicial"));
        pedIni = *ini;
        pedFim = fin ? *fin : *ini;
    }
    f.filtro.add(QStringLiteral("Dta_Inicio"), FieldType::Date, inicio);
    f.filtro.add(QStringLiteral("Dta_Final"), FieldType::Date, fim);
    f.filtro.add(QStringLiteral("ID_PedidoIni"), FieldType::Integer, pedIni);
    f.filtro.add(QStringLiteral("ID_PedidoFin"), FieldType::Integer, pedFim);
    return f;
}

qint16 fOpcaoPesqFatPedidos(int iTipo_Fatura)
{
    return iTipo_Fatura == tfNotasParciais ? 2 : 1;
}

QStringList fItensFaturaContratos()
{
    return {QStringLiteral("Recibo"), QStringLiteral("Notas Fiscais")};
}

QStringList fItensPeriodicidade()
{
    return {QStringLiteral("Mensal"),    QStringLiteral("Bimestral"), QStringLiteral("Trimestral"),
            QStringLiteral("Semestral"), QStringLiteral("Anual"),     QStringLiteral("Por Período - Exames")};
}

QStringList fItensPorDia()
{
    return {QStringLiteral("Vencimento"), QStringLiteral("Fechamento")};
}

qint16 fMesesPeriodicidade(int iPeriodicidade)
{
    static const qint16 meses[] = {1, 2, 3, 6, 12, 5};
    return iPeriodicidade >= 0 && iPeriodicidade <= kPorPeriodo ? meses[iPeriodicidade] : 1;
}

QStringList fLegendasFiltroContratos(int iPeriodicidade, int iPorDia)
{
    if (iPeriodicidade == kPorPeriodo)
        return {QStringLiteral("Data Inicial"), QStringLiteral("Data Final")};
    if (iPorDia == 1)
        return {QStringLiteral("Fechamento Inicial"), QStringLiteral("Fechamento Final")};
    return {QStringLiteral("Vencimento Inicial"), QStringLiteral("Vencimento Final")};
}

FiltroFaturamento fFiltroFatContratos(int iRecibo, int iPeriodicidade, int iPorDia, int iID_Cliente,
                                      const QString& sDiaInicial, const QString& sDiaFinal, const QDate& dInicio,
                                      const QDate& dFinal, const QDate& dHoje, const QString& sDiasVencimento)
{
    const bool periodo = iPeriodicidade == kPorPeriodo;
    QVariant dias;
    if (periodo) {
        if (dFinal < dInicio)
            return recusa(QStringLiteral("A data início do filtro não pode ser maior que a data final."),
                          QStringLiteral("DtpInicio"));
        if (dHoje.isValid() && dFinal > dHoje)
            return recusa(QStringLiteral("A data final não pode ser maior que a data do sistema."),
                          QStringLiteral("DtpFinal"));
        const auto d = numero(sDiasVencimento);
        if (!d || *d <= 1)
            return recusa(QStringLiteral("É obrigatório o preenchimento correto da quantidade de dias para o "
                                         "vencimento da fatura a partir da data de emissão."),
                          QStringLiteral("EdDias"));
        dias = *d;
    }
    QVariant diaIni, diaFin;
    if (iID_Cliente <= 0 && !periodo) {
        const bool fechamento = iPorDia == 1;
        const auto ini = numero(sDiaInicial);
        const auto fin = numero(sDiaFinal);
        if (!ini)
            return recusa(fechamento ? QStringLiteral("É obrigatório o preenchimento do dia de fechamento.")
                                     : QStringLiteral("É obrigatório o preenchimento do dia do vencimento."),
                          QStringLiteral("EdDiaInicial"));
        if (fin && *fin < *ini)
            return recusa(fechamento
                              ? QStringLiteral("O dia de fechamento inicial não pode ser maior que o fechamento final.")
                              : QStringLiteral("O dia do vencimento inicial não pode ser maior que o vencimento final."),
                          QStringLiteral("EdDiaInicial"));
        diaIni = *ini;
        diaFin = fin ? *fin : *ini;
    }
    FiltroFaturamento f;
    f.filtro.add(QStringLiteral("Recibo"), FieldType::SmallInt, iRecibo == 0 ? 0 : 1);
    f.filtro.add(QStringLiteral("ID_Cliente"), FieldType::Integer, iID_Cliente > 0 ? QVariant(iID_Cliente) : QVariant());
    const QString dia = iPorDia == 1 ? QStringLiteral("Dia_Fechamento") : QStringLiteral("Dia_Vencimento");
    f.filtro.add(dia, FieldType::SmallInt, diaIni);
    f.filtro.add(dia + QStringLiteral("Final"), FieldType::SmallInt, diaFin);
    if (periodo) {
        f.dataInicial = dInicio.toString(QStringLiteral("dd/MM/yyyy"));
        f.dataFinal = dFinal.toString(QStringLiteral("dd/MM/yyyy"));
        f.dias = int(dias.toLongLong());
    }
    return f;
}

qint16 fTipoClienteLote(const QString& sTipo_Cliente)
{
    return sTipo_Cliente == QStringLiteral("Cliente") ? 0 : 1;
}

QString fDscLocal(int iID_Local)
{
    return iID_Local != 0 ? QStringLiteral("Sublocação") : QStringLiteral("Sede");
}

QString fTextoLote(int iLote)
{
    return QStringLiteral("Lote de Fatura: ") + formatFloat(QStringLiteral("0000000"), qint64(iLote));
}

QString fTextoTotal(const QString& sRotulo, Currency cValor)
{
    return sRotulo + QStringLiteral("R$ ") + formatFloat(QStringLiteral("#,##0.00"), cValor.rounded(2));
}

QString fMsgLoteRecusado(int iLote)
{
    if (iLote > 0)
        return QString();
    return QStringLiteral("Nenhum lote de fatura foi gerado: o servidor não faturou nenhum registro. Confira os "
                          "registros listados e tente novamente.");
}

PedidoReajuste fPedidoReajuste(int iID_Empresa, const EscolhaReajuste& e)
{
    PedidoReajuste p;
    auto recusa = [&p](const QString& sErro, const QString& sFoco) {
        p.erro = sErro;
        p.foco = sFoco;
        return p;
    };
    if (!(e.pct > 0))
        return recusa(QStringLiteral("É obrigatório o preenchimento do percentual padrão de reajuste de contratos."),
                      QString());
    p.filtro.add(QStringLiteral("ID_Empresa"), FieldType::Integer, iID_Empresa);
    p.filtro.add(QStringLiteral("Tabelas"), FieldType::Boolean, e.tabelas);
    p.filtro.add(QStringLiteral("Decrescimo"), FieldType::Boolean, e.decrescimo);
    p.filtro.add(QStringLiteral("RegraTres"), FieldType::Boolean, e.decrescimo && e.regraTres);
    if (e.tabelas) {
        if (e.idTabela < 0)
            return recusa(QStringLiteral("É obrigatório o preenchimento da tabela de preço."),
                          QStringLiteral("CmbTab_Precos"));
        p.filtro.add(QStringLiteral("ID_TabPreco"), FieldType::SmallInt, e.idTabela);
        return p;
    }
    p.pergunta = QStringLiteral("Deseja realmente aplicar este reajuste?");
    QDate inicio, fim;
    if (e.porCliente) {
        if (e.idCliente <= 0)
            return recusa(QStringLiteral("É obrigatório o preenchimento do cliente."), QStringLiteral("EdCod_Cliente"));
    } else if (!e.inicio.isValid() && !e.final.isValid()) {
        p.pergunta = QStringLiteral("Nenhuma data de vencimento foi selecionada e por isso o sistema irá reajustar "
                                    "todos os contratos. Deseja realmente executar esta operação?");
    } else if (!e.final.isValid()) {
        return recusa(QStringLiteral("É obrigatório o preenchimento da data final."), QStringLiteral("DtpFinal"));
    } else if (!e.inicio.isValid()) {
        return recusa(QStringLiteral("É obrigatório o preenchimento da data do início."), QStringLiteral("DtpInicio"));
    } else if (e.final < e.inicio) {
        return recusa(QStringLiteral("A data início não pode ser maior que a data final."), QStringLiteral("DtpInicio"));
    } else {
        // Late contracts: every contract due up to the end.
        inicio = e.atrasados ? QDate() : e.inicio;
        fim = e.final;
    }
    const bool moveData = e.valoresBase ? (!e.decrescimo && e.atualizaData) : (e.atualizaDataHab && e.atualizaData);
    p.filtro.add(QStringLiteral("PorCliente"), FieldType::Boolean, e.porCliente);
    p.filtro.add(QStringLiteral("ID_Cliente"), FieldType::Integer, e.porCliente ? QVariant(e.idCliente) : QVariant());
    p.filtro.add(QStringLiteral("Dta_Inicio"), FieldType::Date, data(inicio));
    p.filtro.add(QStringLiteral("Dta_Final"), FieldType::Date, data(fim));
    p.filtro.add(QStringLiteral("ExMedFor"), FieldType::Boolean, e.exMedFor);
    p.filtro.add(QStringLiteral("TabDesc"), FieldType::Boolean, e.tabDesc);
    p.filtro.add(QStringLiteral("ExCompl"), FieldType::Boolean, e.exCompl);
    p.filtro.add(QStringLiteral("ExComplFor"), FieldType::Boolean, e.exComplFor);
    p.filtro.add(QStringLiteral("ValoresBase"), FieldType::Boolean, e.valoresBase);
    p.filtro.add(QStringLiteral("MoveData"), FieldType::Boolean, moveData);
    // Nothing ticked to readjust and no end date to move: said before the
    // question, with what to tick.
    if (!(e.exMedFor || e.tabDesc || e.exCompl || e.exComplFor || e.valoresBase || moveData)) {
        p.pergunta.clear();
        return recusa(e.atualizaDataHab
                          ? QStringLiteral("Nada a reajustar: marque em \"Reajustar também\" o que deseja "
                                           "reajustar, ou \"Atualizar Data Final do Contrato\".")
                          : QStringLiteral("Nada a reajustar: marque em \"Reajustar também\" o que deseja "
                                           "reajustar."),
                      QStringLiteral("ChkValoresBase"));
    }
    return p;
}

QString fMsgReajusteFeito(int iLinhas)
{
    return QStringLiteral("Reajuste realizado com sucesso!\n%1 registro(s) alterado(s).").arg(iLinhas);
}

} // namespace vemo
