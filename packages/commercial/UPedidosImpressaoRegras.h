#pragma once
// The commercial documents' rules without a report. The quote and order: the document's title,
// the value-type caption of an item's heading, when the discount columns and
// the discount total show (the setting Exibe_Desconto: 0 none, 1 per line,
// 2 total only, 3 per line and total), a line's discount percentage, the
// payment condition's instalments (the rounding on the last one) and the
// PDF's file name.

#include <QList>
#include <QString>

namespace vemo::packs {

// "ORÇAMENTO / PROPOSTA COMERCIAL" (Status 0), "PEDIDO DE VENDA - FATURADO"
// (3), "PEDIDO DE VENDA" (any other positive status); empty below 0.
QString fTituloPedido(int iStatus);

// The value-type caption of an item heading: "Valor Unitário", or for a
// contract base (Tipo_Pedido 0) by the line's Tipo_Valor: 1 "Valor Fechado",
// 2 "Per Capta" ("Per Capta Mensal" without a payment condition), 3 "Anual",
// 4 "Atendimento" ("Por Atendimento" without a payment condition), 5 "Pacote".
QString fLegendaTipoValor(int iTipoPedido, int iTipoValor, bool bTemCondPgto);

// The invoicing text of an order by Tipo_Pedido (0 to 3); empty otherwise.
QString fTextoFaturamento(int iTipoPedido);

// Whether a line shows its "Valor Venda" and "Desconto" columns: the setting
// shows discounts per line (1 or 3), the line has a discount, and it is not
// a per-capita line (Tipo_Valor 2) of a contract base (Tipo_Pedido 0).
bool fMostraDescontoLinha(int iExibeDesconto, double dDesconto, int iTipoPedido, int iTipoValor);
// Unit values of a package's components print with the setting 1 or 3.
bool fValorPacoteVisivel(int iExibeDesconto);
// The discount total prints with the setting 2 or 3.
bool fMostraTotalDesconto(int iExibeDesconto);

// A line's discount: "0,00%" when the price granted is not below the list
// price, else the percentage off the list price with two decimals + " %".
QString fPercentualDesconto(double dVlrVenda, double dVlrUnitario);

// The amounts of a payment condition's instalments for the total: each but
// the last its percentage of the total rounded to cents (halves away from
// zero), the last what is left, so that they add up to the total.
QList<double> fValoresParcelas(double dTotal, const QList<double>& Percentuais);

// One instalment's text: "2ª - 30 dias - 30,00% - R$30,00"; sDias "No Ato"
// reads "No Ato - ".
QString fTextoParcela(int iNumero, const QString& sDias, double dPercentual, double dValor);

// The PDF a mailed quote or order is saved to: "Orcamento_" (Status 0) or
// "Pedido_" + company + "_" + number + ".pdf".
QString fArquivoPedido(int iStatus, qint64 iID_Empresa, qint64 iID_Pedido);

// The service order and its delivery receipt.
// The renewal text of an item: 0 "NA", 1 "Sim, Sugest.", 2 "Sim, Obrig.".
QString fTextoRenova(int iRenova);
// The contact phone's mask: "(99) 9999-9999;0;_" for 10 characters, else
// "(99) 99999-9999;0;_".
QString fMascaraFoneOS(const QString& sFone);
// The PDF a mailed service order is saved to: "OS_" + company + "_" + number + ".pdf".
QString fArquivoOS(qint64 iID_Empresa, qint64 iID_OS);

// "Data de Entrega: " + the date, or the blank line to write it by hand.
QString fTextoDataEntrega(const QString& sData);


} // namespace vemo::packs
