#pragma once
// TFrmVemo_Perfis: an access profile (module 202): its description, notes
// and deactivation, the users that belong to it and the button that opens
// the access rights editor for it. A user's effective rights are the most
// generous of the user's own and those of the user's active profiles.
// Members change at once through the server (a supervisor's action); the
// profile itself at "Confirmar". The server gives a profile saved for the
// first time its rights rows, all refused.

#include "core/UCadastro.h"

class QGroupBox;
class QPushButton;

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBGrid;
class DBMemo;

class TFrmVemo_Perfis : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmVemo_Perfis(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    DBMemo* DBMemoObs;
    DBCheckBox* DBCkbStatus;
    QPushButton* BtnControle_Acesso; // "Controle de Acesso"
    QGroupBox* GbUsuarios;           // "   ●  Lista de Usuários"
    ClientDataSet* CdsVemo_PerfUsuarios;
    DataSource* DsVemo_PerfUsuarios;
    DBGrid* DBGridUsuarios;
    QPushButton* BtnIncluir;
    QPushButton* BtnExcluir;

    void BtnControle_AcessoClick();
    void BtnIncluirClick();
    void BtnExcluirClick();

    void done(int result) override;

protected:
    void pRegistroMostrado() override;
    void pRegistroGravado() override;
    void FormClose() override;

private:
    int idPerfil() const;
    void pCarregaUsuarios();
    void pHabilita();

    int m_status = 0;   // Status as shown
    int m_fecha = 0;    // the result the form is closing with
};

} // namespace vemo
