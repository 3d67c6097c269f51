#pragma once
// TFrmCadRiscos: a risk group (module 14) and the list of its agents. Groups
// are shipped base data: the form only edits an existing group, whose name
// never changes; only the maintenance user deactivates one, and a group of
// the eSocial table keeps its code. The agents open through the dispatcher
// (module 108) on the form's list.

#include "core/UCadastro.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBGrid;

// The description shown beside a risk group of each kind (1 to 5); empty for
// "Outros" and anything else.
QString fDescricaoTipoRisco(int iTipo_Risco);
// The kinds of risk group by combo index (Tipo_Risco - 1).
QStringList fItensTipoRisco();

class TFrmCadRiscos : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadRiscos(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    DBEdit* DBEdcodFatRis;
    QComboBox* CmbTipo_Risco;
    QLabel* LbCor;    // the colour swatch; a click opens the colour dialog
    QLabel* LbTexto;  // the description of the kind
    DBCheckBox* DBCkbeSocial;
    DBCheckBox* DBCkbStatus;
    QTabWidget* PgcRiscos;
    QWidget* TbsAgentes;
    QLineEdit* EdPesquisa;
    DBGrid* DBGridAgentes;
    QLabel* LbRegistros;
    QPushButton* BtnIncluir;
    QPushButton* BtnEditar;
    QPushButton* BtnExcluir;
    QPushButton* BtnFontes;
    QPushButton* BtnMeios;
    QPushButton* BtnContato;

    // The colour chosen for the group (the colour dialog's OK).
    void pEscolheCor(const QColor& cor);
    void BtnAgenteClick(qint16 iAcao);

    static void RegistraCampos();

protected:
    void pRegistroMostrado() override;
    void FormClose() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pMostraCor();
    void pContaAgentes();
    void pCadastroBasico(qint16 iModulo, const QString& sTitulo);
};

} // namespace vemo
