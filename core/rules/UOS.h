#pragma once
// The rules of a service order that the program and the server both hold:
// the conclusion checks and the texts of its codes.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vemo {

// Status of a service order (OS.Status) and of its items (OS_Itens.Status).
enum StatusOS { osNaoIniciado = 0, osEmAndamento = 1, osConcluido = 2, osCancelado = 3 };

// "Baixa", "Normal", "Alta" by OS.Prioridade.
QStringList fItensPrioridadeOS();
// "Não Iniciado", "Em Andamento", "Concluído" by OS.Status.
QStringList fItensStatusOS();
// The item's four: the order's three and "Cancelado".
QStringList fItensStatusItemOS();
// "Não Aplicável", "Sim, Sugestão", "Sim, Obrigatoriedade" by OS_Itens.Renova.
QStringList fItensRenovaOS();
// The text of a code in one of those lists; empty outside it.
QString fTextoCodigo(const QStringList& lista, int iCodigo);

// What the conclusion checks read of an item.
struct ItemConclusaoOS {
    QString DscProduto;
    QDate Dta_Realizacao;
};

// The first failing conclusion check's message, empty when the order may be
// concluded: the conclusion date, the delivery date of the protocol, at
// least one item, and every item's realization date (in the order given).
QString fValidaConclusaoOS(const QDate& dConclusao, const QDate& dEntrega, const QList<ItemConclusaoOS>& itens);
// Which of those checks failed: 1 conclusion date, 2 delivery date, 3 no
// items, 4 an item (iItem: its index); 0 none.
struct FalhaConclusaoOS {
    int campo = 0;
    int item = -1;
    QString mensagem;
};
FalhaConclusaoOS fFalhaConclusaoOS(const QDate& dConclusao, const QDate& dEntrega, const QList<ItemConclusaoOS>& itens);

// A completion percentage as typed ("85,5"): a number above 100 becomes
// "100"; anything else stays as it is.
QString fLimitaConcluido(const QString& sTexto);
// The percentage one step up (iPasso 1) or down (-1) by its arrows: whole
// steps kept between 0 and 100 (a number beyond them steps from the limit),
// the decimals as typed ("12,5" up is "13,5"); an empty or unreadable text
// counts as 0.
QString fPassoConcluido(const QString& sTexto, int iPasso);

} // namespace vemo
