#pragma once
// TFrmCadEPI: personal protective equipment (module 7), identified by its
// certificate of approval (CA), with its type, its maker and, for hearing
// protectors, the attenuation table. A CA number belongs to one equipment;
// the short description may repeat.

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"

#include <array>

class QGroupBox;

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBIndexComboBox;
class DBMemo;

// "Natureza": by index.
QStringList fItensNaturezaEPI(); // "Nacional", "Importado"
// The rows of the attenuation table: the frequencies in Hz and the NRR.
QStringList fFrequenciasAtenuacao();

class TFrmCadEPI : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadEPI(QWidget* parent = nullptr);

    DBEdit* DBEdNro_CA;
    DBEdit* DBEdNro_Processo;
    DBIndexComboBox* CmbNatureza;
    DBEdit* DBEdDescricao_Abrev;
    DBCheckBox* DBCkbStatus;
    DBEdit* DBEdID_EPITipo;
    QLabel* LbDsc_EPITipos;
    QLabel* LbPesquisarTipo;
    DBEdit* DBEdID_EPIFabricante;
    QLabel* LbNome_Fabricante;
    QLabel* LbPesquisarFabricante;
    DBMemo* DBMemoDescricao;
    QGroupBox* GbAtenuacao;
    std::array<DBEdit*, 10> DBEdAt_dB{};
    std::array<DBEdit*, 10> DBEdDesv_Pd{};

    static void RegistraCampos();

protected:
    void pNovoRegistro() override;
    void pRegistroMostrado() override;

private:
    CodigoPesquisa m_tipo;
    CodigoPesquisa m_fabricante;
};

} // namespace vemo
