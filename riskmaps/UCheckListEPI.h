#pragma once
// The PPE check lists: questions answered by radio buttons on a row of the
// opener's dataset. Neither dialog owns data: the opener binds
// DsCheckListEPI to its dataset positioned on the row (a position, an
// occupation, a PPE item of a risk), sets DsCheckListEPI's AutoEdit (true:
// the answers may change; false: every button disabled), shows the dialog
// modally and releases it. "&Confirmar" posts the row and applies the
// dataset (modal result 1; an error keeps the dialog open); "C&ancelar"
// returns 2 and drops what was not applied.
//
// TFrmCheckListEPI answers the seven questions of one PPE item (Eficaz: "Sim"
// 0, "Não" 1; the others "Sim" 1, "Não" 2), with the item's Dsc_EPI, ID_EPI
// and Nro_CA above them; its Tag chooses the title: 0 the PPRA's, 1 the risk
// factors'.

#include "platform/ui/FormBase.h"

#include <QList>
#include <QString>

class QButtonGroup;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemo {

class ClientDataSet;
class DataSource;

class TFrmCheckListBase : public FormBase {
    Q_OBJECT
public:
    DataSource* DsCheckListEPI;
    QPushButton* BtnOk;       // "&Confirmar"
    QPushButton* BtnCancelar; // "C&ancelar"

    // The buttons of a question, by its column (0 the first, ...).
    QList<QRadioButton*> Botoes(const QString& sCampo) const;
    void BtnOkClick();

protected:
    TFrmCheckListBase(const char* sNome, QWidget* parent);
    // A question on the grid: its text and one button per answer, whose hint
    // names the column.
    void pPergunta(QGridLayout* Grade, int iLinha, const QString& sCampo, const QString& sTexto,
                   const QStringList& Respostas);
    // The button that shows a stored value, and the value of a button.
    virtual int fBotao(const QString& sCampo, const QVariant& vValor) const = 0;
    virtual int fValor(const QString& sCampo, int iBotao) const = 0;

    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    struct Pergunta {
        QString sCampo;
        QButtonGroup* Grupo;
    };
    QList<Pergunta> m_perguntas;
    void pResponde(const QString& sCampo, int iBotao);
};

class TFrmCheckListEPI : public TFrmCheckListBase {
    Q_OBJECT
public:
    explicit TFrmCheckListEPI(QWidget* parent = nullptr);

    QLineEdit* EdDsc_EPI;
    QLineEdit* EdID_EPI;
    QLineEdit* EdNro_CA;

protected:
    int fBotao(const QString& sCampo, const QVariant& vValor) const override;
    int fValor(const QString& sCampo, int iBotao) const override;
    void FormShow() override;
};

} // namespace vemo
