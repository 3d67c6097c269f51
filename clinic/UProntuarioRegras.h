#pragma once
// The rules of the clinical record tab and of the questionnaires built at
// run time (the record's and the physical examination's), without a screen:
// where each heading and question goes, who may change the record, which
// note edits take text, and the evolution note's labels.

#include <QList>
#include <QString>

namespace vemo::clinic {

// The tops of a questionnaire built from its answer rows, in their order.
// A heading opens each run of rows of one group (the group before the first
// row is 0); the first heading sits at iTopoTitulo and the first question at
// iTopoPergunta; question rows are 26 pixels apart, and a later heading sits
// 28 pixels below the question above it, its first question 24 below it.
struct PosicoesQuestionario {
    QList<int> titulos;   // one per heading, in order
    QList<int> perguntas; // one per row, in order
    int proximaLivre = 0; // the top the next question row would take
};
PosicoesQuestionario fPosicoesQuestionario(const QList<int>& grupos, int iTopoTitulo, int iTopoPergunta);

// The record's questionnaire: first heading at 16, first question at 40.
constexpr int kTopoTituloProntuario = 16;
constexpr int kTopoPerguntaProntuario = 40;
// The physical examination's, below its fixed controls.
constexpr int kTopoTituloExFisico = 534;
constexpr int kTopoPerguntaExFisico = 558;
// The record's controls below its questionnaire: the job history's group box
// 10 pixels below the next free row; the note label 137 below the box's top;
// the memo 17, the user label 231 and the user edit 227 below the label's.
struct PosicoesEvolucao {
    int empregos = 0;
    int rotulo = 0;
    int memo = 0;
    int rotuloUsuario = 0;
    int usuario = 0;
};
PosicoesEvolucao fPosicoesEvolucao(int iProximaLivre);

// The record's questionnaire may be changed: the tab is not read-only, the
// attendance was open when shown and the record was made by this attendance.
bool fProntuarioAlteravel(bool bSomenteLeitura, int iStatusMostrado, int iAtendimentoProntuario, int iAtendimento);
// A question's note edit takes text when its box may be changed and the
// answer is yes (Resposta 0).
bool fObsHabilitada(bool bAlteravel, int iResposta);

// The evolution note's label and its user's label: a record made by an
// earlier attendance holds "Evolução Médica"; the record's own attendance
// keeps "Observação".
struct RotulosEvolucao {
    QString nota;
    QString usuario;
};
RotulosEvolucao fRotulosEvolucao(int iAtendimentoProntuario, int iAtendimento);

} // namespace vemo::clinic
