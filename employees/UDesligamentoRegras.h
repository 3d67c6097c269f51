#pragma once
// What the batch dismissal form decides, without a screen: the candidates
// left out for their stability, the counter's text, the dismissal date
// allowed, the controls of each phase and the batch sent to the server.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vemo {
struct DataPacket;
}

namespace vemo::employees {

// The candidates within a stability period whose dismissal was not
// authorised (EmEstabilidade 1) leave the list: their names, in list order.
QStringList fRetiraEmEstabilidade(DataPacket& candidatos);
// The notice that names them and says what their dismissal needs.
QString fMsgEmEstabilidade(const QStringList& nomes);

// "Total de Funcionários: " and the count on seven digits.
QString fTotalFuncionarios(int iTotal);

// A dismissal date is allowed up to the server's date (inclusive).
bool fDataDesligamentoPermitida(const QDate& dData, const QDate& dServidor);
// "A data de desligamento não pode ser maior que a data do dia."
QString fMsgDataDesligamento();

// The controls of the phase: the first chooses (the selection links), the
// second dates and sends (the common date, its asterisk and the button,
// enabled only with rows selected).
struct FaseDesligamento {
    bool listaVisivel;     // tab "Lista de Funcionários"
    bool selecionadosVisivel; // tab "Funcionários Selecionados"
    bool linksSelecao;     // "» Selecionar Todos", "« Desmarcar Todos"
    bool dataComum;        // "Data Desligamento", its asterisk, "Desligar Funcionários"
    bool desligarHabilitado;
    QString rotuloFase;    // "Ir para Próxima Fase »" / "« Volta para Fase Anterior"
};
FaseDesligamento fFaseDesligamento(bool bSegundaFase, int iSelecionados);

// One employee of the batch: his own date, or none (the common date).
struct FuncionarioLote {
    int iFuncionario = 0;
    QDate dPropria;
};
// The batch as the server reads it: ID_Funcionario, Dta_Desligamento
// (empty when the row has no date of its own).
DataPacket fLoteDesligamento(const QList<FuncionarioLote>& funcionarios);

} // namespace vemo::employees
