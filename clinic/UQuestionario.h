#pragma once
// A questionnaire on a form, built from its answer rows (ID_PergGrupo,
// DscPergGrupo, ID_Pergunta, DscPerAnamnese, Resposta 0 yes / 1 no) and its
// notes (ID_PergGrupo, ID_Pergunta, Obs): a heading per group, a check box
// and a 30-character note edit per question, each named from the question's
// key. Ticking or clearing a box posts its answer (the note keeps its text
// and takes text only for a "yes"); a note left with another text than it
// had on entry posts its row, made when the question has none. The form's
// save applies both datasets. Used by the attendance record's clinical
// record and physical examination and by the audiometry's anamnesis.

#include <QObject>
#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace vemo {

class ClientDataSet;

// The order the answers and the notes are kept in.
inline const QString kChaveQuestionario = QStringLiteral("ID_PergGrupo;ID_Pergunta");

class Questionario : public QObject {
public:
    // What a control is: 'T' a group's heading, 'C' a question's check box,
    // 'E' its note edit.
    using NomeControle = std::function<QString(char cTipo, int iGrupo, int iPergunta)>;

    // chaveObs fills the keys of a new note row beyond the question's.
    // Without nome the controls are "LbGrupo<prefixo>_<group>",
    // "Ckb<prefixo>_<group>_<question>" and "Ed<prefixo>_<group>_<question>".
    Questionario(QWidget* pai, const char* prefixo, ClientDataSet* respostas, ClientDataSet* obs,
                 std::function<void(ClientDataSet&)> chaveObs, NomeControle nome = {});

    // Builds the controls in the rows' order (the group headings from
    // iTopoTitulo, the questions from iTopoPergunta); the top of the next
    // free row. The boxes take changes only with bAlteravel.
    int monta(int iTopoTitulo, int iTopoPergunta, bool bAlteravel);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void responde(QCheckBox* ck, QLineEdit* ed, bool bMarcado);
    void gravaObs(QLineEdit* ed);

    QWidget* m_pai;
    QString m_prefixo;
    ClientDataSet* m_respostas;
    ClientDataSet* m_obs;
    std::function<void(ClientDataSet&)> m_chaveObs;
    NomeControle m_nome;
    QString m_entrada;
};

} // namespace vemo
