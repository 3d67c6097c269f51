/*
 * Builds the dialog for one risk row: text fields fed through DsLinha, a colour mark painted from
 * the row, and one check box bound to ASO. The constructor creates and places the controls;
 * showing the form then reads the row's edit state, its colour and the attendance's status to set
 * the rest. CdsAtendimento must therefore be set before the form is shown, because its status is
 * read just once per showing.
 */
#include "UAtend_Riscos.h"

#include "core/UControlesCadastro.h"
#include "core/UCoresRisco.h"
#include "core/UConversoes.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QPushButton>

namespace vemo {

TFrmAtend_Riscos::TFrmAtend_Riscos(QWidget* parent)
    : TFrmLinhaCadastro("FrmAtend_Riscos", QStringLiteral("Vemo® q5 - Atendimento - Riscos"), parent)
{
    // A risk of an attendance keeps no creation line.
    for (QWidget* w : std::initializer_list<QWidget*>{Painel.LbUsu_Cad, Painel.EdUsu_Cad, Painel.LbDta_Cad, Painel.EdDta_Cad})
        w->hide();
    QWidget* p = PanelDados;
    QGridLayout* g = GradeDados;
    const auto leitura = [&](const char* rotulo, const QString& texto, const char* nome, const char* campo, int linha,
                             int coluna, int colunas, int largura) {
        return fCampoLeitura(p, g, rotulo, texto, nome, DsLinha, campo, linha, coluna, colunas, largura);
    };
    DBEdID_Risco = leitura("LbID_Risco", QStringLiteral("ID"), "DBEdID_Risco", "ID_Risco", 0, 0, 1, 70);
    DBEdcodFatRisR = leitura("LbcodFatRisR", QStringLiteral("Código"), "DBEdcodFatRisR", "codFatRisR", 0, 1, 1, 90);
    DBEdDsc_Risco = leitura("LbDsc_Risco", QStringLiteral("Grupo de Risco"), "DBEdDsc_Risco", "Dsc_Risco", 0, 2, 2, 0);
    // The group's text spans columns 2 and 3, which leaves column 4 for the mark right beside it.
    // The agent's text has no mark and spans columns 2 to 4.
    ShpCorRisco = fMarcaCorRisco(p);
    g->addWidget(ShpCorRisco, 1, 4);
    DBEdID_Agente = leitura("LbID_Agente", QStringLiteral("ID"), "DBEdID_Agente", "ID_Agente", 1, 0, 1, 70);
    DBEdcodFatRisA = leitura("LbcodFatRisA", QStringLiteral("Código"), "DBEdcodFatRisA", "codFatRisA", 1, 1, 1, 90);
    DBEdDsc_Agente = leitura("LbDsc_Agente", QStringLiteral("Agente"), "DBEdDsc_Agente", "Dsc_Agente", 1, 2, 3, 0);
    DBCkbASO = MakeNamed<DBCheckBox>(p, "DBCkbASO");
    DBCkbASO->setText(QStringLiteral("Exibir no ASO"));
    DBCkbASO->setDataSource(DsLinha);
    DBCkbASO->setDataField(QStringLiteral("ASO"));
    g->addWidget(DBCkbASO, 4, 0, 1, 3);
    g->setRowStretch(5, 1);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(3, 1);
    resize(640, 230);
}

void TFrmAtend_Riscos::FormShow()
{
    ClientDataSet* l = Linha();
    // A row already in edit state on showing gets the new-record suffix in the caption; any other
    // row sets the form's tag to 1 and starts on the OK button.
    if (l->IsEditing()) {
        SetCaption(Caption() + fSufixoNovoRegistro());
    } else {
        SetTag(this, 1);
        Painel.BtnOk->setFocus();
    }
    pPintaCorRisco(ShpCorRisco, fValorCampo(l, "CorRisco").toString());
    // Without an attendance dataset the status is a null variant, which leaves the box disabled
    // just as a status of 1 does; "0" is what enables it.
    const QVariant status = CdsAtendimento ? fValorCampo(CdsAtendimento, "Status") : QVariant();
    DBCkbASO->setEnabled(!status.isNull() && status.toString() == QLatin1String("0"));
}

} // namespace vemo

#include "moc_UAtend_Riscos.cpp"
